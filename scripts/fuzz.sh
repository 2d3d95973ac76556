#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and
# runs each for a bounded time, starting from a copy of its seed corpus in
# fuzz/corpus/<target>/ (the repository's seeds are never written). Fails on
# any finding: a crash, a sanitizer report, a leak, a broken requirement or
# an input that runs too long. Findings are kept in <build dir>/findings/.
#
#   FUZZ_SECONDS    run time per target in seconds (default 25)
#   FUZZ_BUILD_DIR  build directory (default build-fuzz)
#   FUZZ_JOBS       parallel build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-25}
dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-2}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (Debian: clang libclang-rt-dev)" >&2; exit 1; }

# target:longest input
targets=(alarm_datagram:600 reply:4096 alarm_text:4096 language_file:4096)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=()
for t in "${targets[@]}"; do names+=("${t%%:*}"); done
if ! { CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAL_FUZZ=ON \
         -DZAL_BUILD_GUI=OFF -DZAL_BUILD_TESTS=OFF &&
       cmake --build "$dir" -j"$jobs" --target "${names[@]}"; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  echo "fuzz.sh: the fuzz targets did not build" >&2
  exit 1
fi

findings="$dir/findings"
mkdir -p "$findings"
failed=()
for t in "${targets[@]}"; do
  name=${t%%:*}
  mkdir -p "$work/$name"
  cp fuzz/corpus/"$name"/* "$work/$name"/
  echo "== $name: ${seconds} s"
  if ! "$dir/fuzz/$name" -max_total_time="$seconds" -max_len="${t##*:}" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work/$name" >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log"
    failed+=("$name")
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/$name.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
