#!/usr/bin/env bash
# Cross-builds the Windows deliverables and their tests with mingw-w64 for
# x86-64 and i686, checks the DLLs' export tables, and runs the tests under
# wine against the native simulator on 127.0.0.1. Installs nothing:
# scripts/install-deps.sh test does.
#
# Usage: scripts/test-windows.sh [path to the native m360sim program]
#   default: build/tools/m360sim/m360sim (the normal Linux build)
# Environment: ZAL_WINDOWS_BUILD_DIR (default build-win; one folder per
# architecture inside, and the wine prefix), CI=true for -Werror.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ZAL_WINDOWS_BUILD_DIR:-build-win}
case $build in /*) ;; *) build=$root/$build ;; esac
sim=${1:-build/tools/m360sim/m360sim}
werror=OFF
[ "${CI:-}" = true ] && werror=ON
architectures=(x86_64 i686)

fail() { echo "test-windows: $*" >&2; exit 1; }

for arch in "${architectures[@]}"; do
  for tool in $arch-w64-mingw32-g++-posix $arch-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || fail "$tool is missing (package mingw-w64)"
  done
done
for tool in wine wineserver; do
  command -v "$tool" >/dev/null || fail "$tool is missing (packages wine wine64 wine32:i386)"
done
command -v Xvfb >/dev/null || fail "Xvfb is missing (package xvfb)"
[ -x "$sim" ] || fail "no simulator at $sim: build the native project first or pass its path"
[ -d /usr/src/googletest ] || fail "/usr/src/googletest is missing (package googletest, with libgtest-dev)"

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
  # As the native test builds: a target's files compiled a few at a time as
  # one, line tables instead of full debug information.
  timeout 300 cmake -S tests/windows -B "$dir" --toolchain "$root/cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAL_WERROR=$werror -DCMAKE_UNITY_BUILD=ON \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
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
done

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
# No Mono or Gecko installers: they would wait for a user.
export WINEDLLOVERRIDES="mscoree=;mshtml="
sim_pid= display_pid=
stop_simulator() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    sim_pid=
  fi
  return 0
}
cleanup() {
  stop_simulator
  timeout 30 wineserver -k 2>/dev/null || true
  [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The dialogs are real windows: one virtual display for the whole wine
# session, at 96 DPI, its number told by the server itself.
display_fifo=$build/xvfb-display
rm -f "$display_fifo"
mkfifo "$display_fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$display_fifo" >/dev/null 2>&1 &
display_pid=$!
read -r -t 30 display_number <"$display_fifo" || fail "Xvfb did not start"
rm -f "$display_fifo"
export DISPLAY=:$display_number

echo "== Wine prefix $WINEPREFIX (the first start takes a while)"
timeout 300 wine wineboot --init >/dev/null 2>&1 || fail "wine could not start its prefix"
# Every window inside one virtual desktop: without a window manager, wine
# waits on X11 for focus changes (about 2 s for each closed message box).
for key in 'HKCU\Software\Wine\Explorer /v Desktop /d Default' \
           'HKCU\Software\Wine\Explorer\Desktops /v Default /d 1280x1024'; do
  # shellcheck disable=SC2086
  timeout 60 wine reg add $key /f >/dev/null 2>&1 || fail "wine could not set up its virtual desktop"
done

# A UDP port below the ephemeral range that nothing holds, for the simulator's alarms.
free_udp_port() {
  local candidate
  for _ in $(seq 50); do
    candidate=$((20000 + RANDOM % 12000))
    if command -v ss >/dev/null && [ -n "$(ss -Hlun "( sport = :$candidate )")" ]; then continue; fi
    echo "$candidate"
    return 0
  done
  return 1
}

# A fresh simulator for each test program, so that none sees another's settings.
start_simulator() { # log file
  local log=$1
  alarm_port=$(free_udp_port) || fail "no free UDP port for the simulator's alarms"
  "$sim" --port 0 --bind 127.0.0.1 --alarm-port "$alarm_port" -q >"$log" 2>&1 &
  sim_pid=$!
  sim_port=
  for _ in $(seq 100); do
    sim_port=$(sed -n 's/^m360sim listening on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$log")
    [ -n "$sim_port" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$sim_port" ] || { cat "$log" >&2; fail "the simulator did not start"; }
  echo "== Simulator on 127.0.0.1:$sim_port, alarms to 127.0.0.1:$alarm_port"
}

# Runs a GoogleTest program under wine and fails unless every test it lists ran and passed.
run_tests() { # arch, program
  local arch=$1 program=$2 name report listed ran status=0
  name=$(basename "$program" .exe)
  report=$build/$arch/$name.xml
  rm -f "$report"
  listed=$(timeout 120 wine "$program" --gtest_list_tests | tr -d '\r' | grep -c '^  ') ||
    fail "$name ($arch) does not list its tests"
  start_simulator "$build/$arch/$name-m360sim.log"
  echo "== $name ($arch) under wine: $listed tests"
  ZAL_SIM_PORT=$sim_port ZAL_SIM_ALARM_PORT=$alarm_port \
    timeout --kill-after=10 300 wine "$program" --gtest_color=no --gtest_output="xml:$(winepath -w "$report")" ||
    status=$?
  stop_simulator
  [ "$status" -eq 0 ] || fail "$name ($arch) failed (status $status)"
  ran=$(sed -n 's/^<testsuites tests="\([0-9]*\)".*/\1/p' "$report" 2>/dev/null | head -1)
  [ "$ran" = "$listed" ] || fail "$name ($arch) ran ${ran:-no} tests of the $listed it lists"
}

for arch in "${architectures[@]}"; do
  run_tests "$arch" "$build/$arch/bin/windows_sdk_tests.exe"
  run_tests "$arch" "$build/$arch/bin/windows_dialog_tests.exe"
  run_tests "$arch" "$build/$arch/bin/windows_config_tests.exe"
  run_tests "$arch" "$build/$arch/bin/windows_demo_tests.exe"
done
echo "== Windows tests passed"
