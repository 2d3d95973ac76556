#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and
# runs each for a bounded time, starting from a copy of its seed corpus in
# fuzz/corpus/<target>/ (the repository's seeds are never written), as many
# at a time as there are cores. Fails on any finding: a crash, a sanitizer
# report, a leak, a broken requirement or an input that runs too long.
# Findings are kept in <build dir>/findings/.
#
#   fuzz.sh [build|run]   only build the targets, or only run the built ones
#
#   FUZZ_SECONDS    run time per target in seconds (default 25)
#   FUZZ_BUILD_DIR  build directory (default build-fuzz)
#   FUZZ_JOBS       parallel build jobs and targets run at once (default: the cores)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
seconds=${FUZZ_SECONDS:-25}
dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (Debian: clang libclang-rt-dev)" >&2; exit 1; }

# target:longest input
targets=(alarm_datagram:600 reply:4096 alarm_text:4096 language_file:4096)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=()
for t in "${targets[@]}"; do names+=("${t%%:*}"); done

if [ "$what" != run ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if ! { CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAL_FUZZ=ON \
           -DZAL_WERROR=ON "${launcher[@]}" -DZAL_BUILD_GUI=OFF -DZAL_BUILD_TESTS=OFF -DZAL_BUILD_BENCH=OFF &&
         cmake --build "$dir" -j"$jobs" --target "${names[@]}"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log"
    echo "fuzz.sh: the fuzz targets did not build" >&2
    exit 1
  fi
fi
[ "$what" = build ] && exit 0

findings="$dir/findings"
mkdir -p "$findings"
fuzz() { # name, longest input; leaves its exit status in $work/<name>.status
  local name=$1 status=0
  mkdir -p "$work/$name"
  cp fuzz/corpus/"$name"/* "$work/$name"/
  "$dir/fuzz/$name" -max_total_time="$seconds" -max_len="$2" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work/$name" >"$work/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  echo "== ${t%%:*}: ${seconds} s"
  fuzz "${t%%:*}" "${t##*:}" &
  running=$((running + 1))
done
wait

failed=()
for name in "${names[@]}"; do
  if [ "$(cat "$work/$name.status")" != 0 ]; then
    echo "== $name"
    tail -n 40 "$work/$name.log"
    failed+=("$name")
  else
    echo "== $name"
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/$name.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
