#!/usr/bin/env bash
# Cross-builds zalAlarmHost.dll and its Windows tests with mingw-w64, checks
# the DLL's export table, and runs the tests under wine against the native
# simulator on 127.0.0.1. Installs nothing: scripts/install-deps.sh test does.
#
# Usage: scripts/test-windows.sh [path to the native m360sim program]
#   default: build/tools/m360sim/m360sim (the normal Linux build)
# Environment: ZAL_WINDOWS_BUILD_DIR (default build-win), CI=true for -Werror.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ZAL_WINDOWS_BUILD_DIR:-build-win}
case $build in /*) ;; *) build=$root/$build ;; esac
sim=${1:-build/tools/m360sim/m360sim}
werror=OFF
[ "${CI:-}" = true ] && werror=ON

fail() { echo "test-windows: $*" >&2; exit 1; }

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump wine wineserver; do
  command -v "$tool" >/dev/null || fail "$tool is missing (packages mingw-w64 wine wine64)"
done
[ -x "$sim" ] || fail "no simulator at $sim: build the native project first or pass its path"
[ -d /usr/src/googletest ] || fail "/usr/src/googletest is missing (package googletest, with libgtest-dev)"

echo "== Windows build in $build"
timeout 300 cmake -S tests/windows -B "$build" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAL_WERROR=$werror >/dev/null
timeout 1800 cmake --build "$build" -j"$(nproc)"

dll=$build/bin/zalAlarmHost.dll
echo "== Export table of $dll"
[ -f "$build/sdk/zalAlarmHost.lib" ] || fail "the import library zalAlarmHost.lib was not built"
table=$(x86_64-w64-mingw32-objdump -p "$dll")
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' <<<"$table" | sort)
# The documented interface, written out apart from the .def that decides the table.
expected=$(sort "$root/tests/install/exports.txt")
if [ "$exports" != "$expected" ]; then
  echo "exported:"; echo "$exports"; echo "expected:"; echo "$expected"
  fail "the DLL must export exactly the functions of tests/install/exports.txt by their plain names"
fi
# The MinGW runtime is linked in: the DLL must load with system DLLs only.
if grep -Ei 'DLL Name: (libgcc|libstdc|libwinpthread)' <<<"$table"; then
  fail "the DLL imports a MinGW runtime DLL"
fi
echo "$(wc -l <<<"$expected") plain exports, system imports only"

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
# No Mono or Gecko installers: they would wait for a user.
export WINEDLLOVERRIDES="mscoree=;mshtml="
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  timeout 30 wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

echo "== Wine prefix $WINEPREFIX (the first start takes a while)"
timeout 300 wine wineboot --init >/dev/null 2>&1 || fail "wine could not start its prefix"

# A UDP port below the ephemeral range that nothing holds, for the simulator's alarms.
alarm_port=
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 12000))
  if command -v ss >/dev/null && [ -n "$(ss -Hlun "( sport = :$candidate )")" ]; then continue; fi
  alarm_port=$candidate
  break
done
[ -n "$alarm_port" ] || fail "no free UDP port for the simulator's alarms"

sim_log=$build/m360sim.log
"$sim" --port 0 --bind 127.0.0.1 --alarm-port "$alarm_port" -q >"$sim_log" 2>&1 &
sim_pid=$!
sim_port=
for _ in $(seq 100); do
  sim_port=$(sed -n 's/^m360sim listening on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$sim_log")
  [ -n "$sim_port" ] && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$sim_port" ] || { cat "$sim_log" >&2; fail "the simulator did not start"; }
echo "== Simulator on 127.0.0.1:$sim_port, alarms to 127.0.0.1:$alarm_port"

echo "== Tests under wine"
status=0
ZAL_SIM_PORT=$sim_port ZAL_SIM_ALARM_PORT=$alarm_port \
  timeout --kill-after=10 300 wine "$build/bin/windows_sdk_tests.exe" || status=$?
[ "$status" -eq 0 ] || fail "the Windows tests failed (status $status)"
echo "== Windows tests passed"
