#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the normal build, the suites without a GUI again under the address and
# undefined-behaviour sanitizers (clang) and the thread sanitizer (GCC), the
# Windows deliverables (x86-64 and i686) with their tests under wine, and the
# fuzz targets.
#
# Each target's files are compiled a few at a time as one (unity build): the
# heavy headers and the templates they bring are compiled once per batch,
# which halves the compile time of the tests. A name two files of a target
# both define at file scope fails here, not only in a build of one's own.
#
# Every build goes through ccache, whose cache lives outside the clone
# (~/.cache/ccache unless CCACHE_DIR says otherwise), with the same compile
# commands locally and in CI: warnings are always errors here, and paths
# inside the clone are written and hashed relative to it, so another clone or
# a CI run takes what an earlier run compiled.
#
# Its last lines are a table of where the time went, and the notes of
# anything the machine could not run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
root=$PWD

# Each stage's wall-clock time, for the table at the end. Stages that run
# in other scripts add their own lines to the same file.
run_started=$(date +%s)
export ZAL_RUN_TIMES ZAL_RUN_NOTES
ZAL_RUN_TIMES=$(mktemp) ZAL_RUN_NOTES=$(mktemp)
timed() { # stage name, command...
  local name=$1 start status=0
  shift
  start=$(date +%s)
  "$@" || status=$?
  echo "$(($(date +%s) - start)) $name" >>"$ZAL_RUN_TIMES"
  return $status
}
summary() {
  local seconds name
  echo "== Where the time went (wall clock; each suite runs beside the build after it)"
  while read -r seconds name; do
    printf '%4d min %02d s  %s\n' $((seconds / 60)) $((seconds % 60)) "$name"
  done < <(cat "$ZAL_RUN_TIMES"; echo "$(($(date +%s) - run_started)) total")
  cat "$ZAL_RUN_NOTES"
  rm -f "$ZAL_RUN_TIMES" "$ZAL_RUN_NOTES"
}

timed "packages" bash scripts/install-deps.sh test
# Every C and C++ source in the layout of .clang-format.
timed "format check" bash scripts/check-format.sh

# Also read by the configure steps of test-windows.sh and fuzz.sh.
export CCACHE_BASEDIR=$root
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CFLAGS="-ffile-prefix-map=$root/=" CXXFLAGS="-ffile-prefix-map=$root/="
export CMAKE_GENERATOR=Ninja

# Test reports and sanitizer traces need line tables (-g1), not full debug
# information, which was a third of the compile time.
build() { # dir, C compiler, C++ compiler, optimisation, extra cmake arguments...
  timed "build $1" configure_and_build "$@"
}
configure_and_build() {
  local dir=$1 cc=$2 cxx=$3 optimisation=$4 cached generator fresh=()
  shift 4
  # The compiler and the generator are chosen when a directory is first
  # configured. One made with others starts afresh: CMake would keep its
  # compiler, or, told another, drop every other setting.
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
  if [ -n "$cached" ] && { [ "$(readlink -f "$cached")" != "$(readlink -f "$(command -v "$cxx")")" ] ||
                           [ "$generator" != Ninja ]; }; then
    fresh=(--fresh)
  fi
  CC=$cc CXX=$cxx cmake "${fresh[@]}" -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAL_WERROR=ON \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DZAL_BUILD_TESTS=ON -DZAL_BUILD_GATEWAY=ON \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimisation -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimisation -g1 -DNDEBUG" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# A suite runs while the next build compiles: much of a test run is waiting
# on sockets and time-outs. Its output is shown when it is collected.
export TSAN_OPTIONS=halt_on_error=1
suite_pid= suite_dir=
start_suite() { # dir, extra ctest arguments...
  suite_dir=$1; shift
  timed "tests $suite_dir" run_suite "$suite_dir" "$@" &
  suite_pid=$!
}
run_suite() { # dir, extra ctest arguments...
  local dir=$1
  shift
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@") >"$dir/suite.log" 2>&1
}
finish_suite() {
  local status=0
  wait "$suite_pid" || status=$?
  suite_pid=
  echo "== Tests in $suite_dir"
  cat "$suite_dir/suite.log"
  [ "$status" -eq 0 ] || { echo "test.sh: tests failed in $suite_dir" >&2; exit 1; }
}
trap '[ -z "$suite_pid" ] || kill "$suite_pid" 2>/dev/null || true; summary' EXIT

# Sanitizer builds compile only what they run: no GUI, no benchmarks. The
# install check builds an outside program without sanitizers, so it runs in
# the plain build only.
sanitized=(-DZAL_BUILD_GUI=OFF -DZAL_BUILD_BENCH=OFF)

build build gcc g++ -O2 -DZAL_BUILD_GUI=ON -DZAL_BUILD_BENCH=ON
start_suite build
# clang compiles this code about twice as fast as GCC under these sanitizers.
build build-asan clang clang++ -O2 "${sanitized[@]}" -DZAL_SANITIZE=address,undefined
finish_suite
start_suite build-asan -E install_and_consume
# -O1 compiles a quarter faster than -O2 under GCC's thread sanitizer.
build build-tsan gcc g++ -O1 "${sanitized[@]}" -DZAL_SANITIZE=thread
finish_suite
start_suite build-tsan -E install_and_consume
timed "build of the fuzz targets" bash scripts/fuzz.sh build
finish_suite

# The Windows DLLs and the demo for both architectures, their tests (dialogs
# included, on a virtual display) under wine against the native simulator.
# CI=true only makes its warnings errors, as everywhere here. It times its
# own stages.
CI=true bash scripts/test-windows.sh build/tools/m360sim/m360sim
# The probe that decides whether the i686 tests run, both ways, in the
# Windows builds just made.
timed "Windows: the i686 probe's test" bash tests/scripts/i686_probe_test.sh build/tools/m360sim/m360sim

# Each fuzz target for a short bounded time; any finding fails the run.
timed "fuzzing" bash scripts/fuzz.sh run

# The Debian packages and the Windows zips, built and installed into
# throwaway roots.
timed "packages: build and install tests" bash scripts/test-packages.sh
