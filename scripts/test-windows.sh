#!/usr/bin/env bash
# Cross-builds the Windows deliverables and their tests with mingw-w64 for
# x86-64 and i686, checks the DLLs' export tables, and runs the tests under
# wine against the native simulator on 127.0.0.1. Installs nothing:
# scripts/install-deps.sh test does.
#
# Usage: scripts/test-windows.sh [path to the native m360sim program]
#   default: build/tools/m360sim/m360sim (the normal Linux build)
# Environment: ZAL_WINDOWS_BUILD_DIR (default build-win; one folder per
# architecture inside, and the wine prefix), CI=true for -Werror,
# ZAL_WINDOWS_ARCHS (default "x86_64 i686"), ZAL_32BIT_PROBE (a command that
# stands in for the probe of 32-bit programs), ZAL_RUN_NOTES (a file the
# closing notes go to instead of the end of the output).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ZAL_WINDOWS_BUILD_DIR:-build-win}
case $build in /*) ;; *) build=$root/$build ;; esac
sim=${1:-build/tools/m360sim/m360sim}
read -r -a architectures <<<"${ZAL_WINDOWS_ARCHS:-x86_64 i686}"

fail() { echo "test-windows: $*" >&2; exit 1; }
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

for arch in "${architectures[@]}"; do
  for tool in $arch-w64-mingw32-g++-posix $arch-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || fail "$tool is missing (package mingw-w64)"
  done
done
[ -x "$WINELOADER" ] || fail "wine's 64-bit loader $WINELOADER is missing (package wine64)"
command -v wineserver >/dev/null || fail "wineserver is missing (package wine)"
command -v Xvfb >/dev/null || fail "Xvfb is missing (package xvfb)"
[ -x "$sim" ] || fail "no simulator at $sim: build the native project first or pass its path"
[ -d /usr/src/googletest ] || fail "/usr/src/googletest is missing (package googletest, with libgtest-dev)"

# The i686 programs run only where the kernel runs 32-bit programs; their
# builds and checks below are done everywhere.
tested=() notes=()
for arch in "${architectures[@]}"; do
  if [ "$arch" = i686 ]; then
    runs32=$(runs_32bit_programs) || exit 1
    if [ "$runs32" = no ]; then
      notes+=("i686 Windows tests skipped: this machine's kernel runs no 32-bit programs (built and checked, not run)")
      continue
    fi
  fi
  tested+=("$arch")
done

# A stage's wall-clock time for the table of scripts/test.sh, when it runs this.
stage_started=$(date +%s)
stage_done() { # stage name
  [ -z "${ZAL_RUN_TIMES:-}" ] || echo "$(($(date +%s) - stage_started)) $1" >>"$ZAL_RUN_TIMES"
  stage_started=$(date +%s)
}

note() {
  local line
  for line in "${notes[@]}"; do
    if [ -n "${ZAL_RUN_NOTES:-}" ]; then echo "$line" >>"$ZAL_RUN_NOTES"; else echo "$line"; fi
  done
}

# The export table of a DLL, one plain name a line, sorted; fails on a
# MinGW runtime import: the DLLs must load with system DLLs only.
check_exports() { # arch, dll, file of expected names
  local table exports expected
  table=$("$1-w64-mingw32-objdump" -p "$2")
  exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' <<<"$table" | sort)
  expected=$(sort "$3")
  if [ "$exports" != "$expected" ]; then
    echo "exported:"; echo "$exports"; echo "expected:"; echo "$expected"
    fail "$2 must export exactly the functions listed by their plain names"
  fi
  if grep -Ei 'DLL Name: (libgcc|libstdc|libwinpthread)' <<<"$table"; then
    fail "$2 imports a MinGW runtime DLL"
  fi
  echo "$(wc -l <<<"$exports") plain exports in $(basename "$2"), system imports only"
}

for arch in "${architectures[@]}"; do
  dir=$build/$arch
  echo "== Windows build ($arch) in $dir"
  windows_configure "$arch" "$dir"
  timeout 1800 cmake --build "$dir" -j"$(nproc)"
  [ -f "$dir/sdk/zalAlarmHost.lib" ] || fail "the import library zalAlarmHost.lib was not built"
  # The documented interface, written out apart from the .def that decides the table.
  check_exports "$arch" "$dir/bin/zalAlarmHost.dll" "$root/tests/install/exports.txt"
  check_exports "$arch" "$dir/bin/qmrConfig.dll" <(echo qmrConfig)
  # What an integrator zips: the DLLs, import libraries, headers, the demo and its language files.
  rm -rf "$dir/install"
  timeout 120 cmake --install "$dir" --prefix "$dir/install" >/dev/null
  for file in bin/zalAlarmHost.dll bin/qmrConfig.dll bin/zalAlarmHostDemo.exe lib/zalAlarmHost.lib \
              lib/qmrConfig.lib include/zalAlarmHost.h include/qmrConfig.h; do
    [ -f "$dir/install/$file" ] || fail "the installed folder of $arch lacks $file"
  done
  for file in config/Lang/ZALConfig*.txt; do
    [ -e "$file" ] || continue
    cmp -s "$file" "$dir/install/bin/Lang/$(basename "$file")" || fail "the installed folder of $arch lacks Lang/$(basename "$file")"
  done
  stage_done "Windows build $arch"
done

if [ ${#tested[@]} -eq 0 ]; then
  note
  exit 0
fi
trap wine_session_stop EXIT
wine_session_start "$build"

# Runs a GoogleTest program under wine and fails unless every test it lists ran and passed.
run_tests() { # arch, program
  local arch=$1 program=$2 name report log listed ran status=0
  name=$(basename "$program" .exe)
  report=$build/$arch/$name.xml
  log=$build/$arch/$name-m360sim.log
  rm -f "$report"
  listed=$(timeout 120 "$WINELOADER" "$program" --gtest_list_tests | tr -d '\r' | grep -c '^  ') ||
    fail "$name ($arch) does not list its tests"
  # A fresh simulator for each test program, so that none sees another's
  # settings. Its log holds a line for each request it received, with the
  # payload's bytes: the tests read what the dialogs sent from there.
  start_simulator "$sim" "$log"
  echo "== $name ($arch) under wine: $listed tests"
  ZAL_SIM_PORT=$sim_port ZAL_SIM_ALARM_PORT=$alarm_port ZAL_SIM_LOG=$(winepath -w "$log") \
    timeout --kill-after=10 300 "$WINELOADER" "$program" --gtest_color=no --gtest_output="xml:$(winepath -w "$report")" ||
    status=$?
  stop_simulator
  [ "$status" -eq 0 ] || fail "$name ($arch) failed (status $status)"
  ran=$(sed -n 's/^<testsuites tests="\([0-9]*\)".*/\1/p' "$report" 2>/dev/null | head -1)
  [ "$ran" = "$listed" ] || fail "$name ($arch) ran ${ran:-no} tests of the $listed it lists"
}

stage_done "Windows: wine prefix"
for arch in "${tested[@]}"; do
  run_tests "$arch" "$build/$arch/bin/windows_sdk_tests.exe"
  run_tests "$arch" "$build/$arch/bin/windows_dialog_tests.exe"
  run_tests "$arch" "$build/$arch/bin/windows_config_tests.exe"
  run_tests "$arch" "$build/$arch/bin/windows_demo_tests.exe"
  stage_done "Windows tests $arch under wine"
done
echo "== Windows tests passed (${tested[*]})"
note
