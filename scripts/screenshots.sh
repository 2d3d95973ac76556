#!/usr/bin/env bash
# Takes the README's pictures again. Builds the module simulator, zalctl and
# zalDemoScreenshots, starts the simulator on 127.0.0.1 (TCP 3721, alarms to
# UDP 2134), lets zalDemoScreenshots click through the demo offscreen (log
# in, every configuration page, the alarm viewer with alarms, a row's detail
# view) and save each dialog in docs/images/, then records a short zalctl
# session in docs/images/zalctl_session.txt.
# Then, by default when mingw-w64, wine, Xvfb, netpbm and WenQuanYi Micro
# Hei are installed (scripts/install-deps.sh test), the same pictures of the Windows dialogs in
# docs/images/windows/: zalDemoScreenshots cross-built for x86-64 in
# build-win/x86_64 (as scripts/test-windows.sh builds it), run under wine on
# a virtual display at 96 DPI with a CJK font linked into the wine prefix,
# against a simulator of its own on 127.0.0.1; its BMP files become PNG.
# Usage: bash scripts/screenshots.sh [--linux-only | --windows-only]
#        (BUILD_DIR=... for another build folder, OUT_DIR=... to write the
#        pictures elsewhere than docs/images, ZAL_WINDOWS_BUILD_DIR=... for
#        another Windows build folder than build-win)
# The Linux part needs no display: also how to see the demo on a machine
# without one.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=yes windows=auto
case ${1:-} in
  "") ;;
  --linux-only) windows=no ;;
  --windows-only) linux=no windows=yes ;;
  *) echo "usage: screenshots.sh [--linux-only | --windows-only]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh run

fail() { echo "screenshots.sh: $*" >&2; exit 1; }
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

# What the Windows pictures need; the first one missing, if any.
windows_tool_missing() {
  local tool
  for tool in x86_64-w64-mingw32-g++-posix wineserver Xvfb bmptopnm pnmtopng; do
    command -v "$tool" >/dev/null || { echo "$tool"; return 0; }
  done
  [ -x "$WINELOADER" ] || { echo "wine's 64-bit loader (package wine64)"; return 0; }
  [ -d /usr/src/googletest ] || { echo /usr/src/googletest; return 0; }
  [ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] || { echo "the font fonts-wqy-microhei"; return 0; }
  return 1
}
if [ "$windows" != no ] && missing=$(windows_tool_missing); then
  [ "$windows" = yes ] && fail "$missing is missing: scripts/install-deps.sh test installs it"
  echo "screenshots.sh: no Windows pictures, $missing is missing (scripts/install-deps.sh test installs it)"
  windows=no
fi

build=${BUILD_DIR:-build}
out=${OUT_DIR:-docs/images}
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}   # for a new build folder only
targets=(m360sim)
[ "$linux" = yes ] && targets+=(zalctl zalDemoScreenshots)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAL_BUILD_GUI=ON -DZAL_BUILD_GATEWAY=OFF -DZAL_BUILD_TESTS=OFF -DZAL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
mkdir -p "$out"

sim=$build/tools/m360sim/m360sim
ctl=$build/tools/zalctl/zalctl
work=$(mktemp -d)
trap 'wine_session_stop; rm -rf "$work"' EXIT

# The Windows dialogs: the x86-64 build of scripts/test-windows.sh, its wine
# prefix with the CJK font linked, a simulator of its own.
windows_pictures() {
  local win_build=${ZAL_WINDOWS_BUILD_DIR:-build-win} dir bmp
  case $win_build in /*) ;; *) win_build=$PWD/$win_build ;; esac
  dir=$win_build/x86_64
  echo "== Windows build (x86_64) in $dir"
  # A folder that test-windows.sh configured keeps its settings.
  [ -f "$dir/CMakeCache.txt" ] || windows_configure x86_64 "$dir"
  timeout 1800 cmake --build "$dir" -j"$(nproc)" --target zalDemoScreenshots
  # A Simplified Chinese Windows, as the dialogs' users have: code page 936,
  # and the configuration dialog in its built-in texts.
  # (Wine reads the locale's name; the C library need not have it.)
  export LC_ALL=zh_CN.UTF-8 2>/dev/null
  # A prefix of its own: the tests' runs in another locale change its fonts.
  wine_session_start "$win_build/pictures"
  wine_link_cjk_font
  mkdir -p "$work/windows" "$out/windows"
  # Status reports every second fill the viewer beside the events.
  start_simulator "$sim" "$work/windows-m360sim.log" -q --status-every 1
  timeout --kill-after=10 180 "$WINELOADER" "$dir/bin/zalDemoScreenshots.exe" "$(winepath -w "$work/windows")" \
    "$sim_port" "$alarm_port" || fail "zalDemoScreenshots.exe failed"
  stop_simulator
  wine_session_stop
  for bmp in "$work"/windows/*.bmp; do
    bmptopnm "$bmp" 2>/dev/null | pnmtopng >"$out/windows/$(basename "$bmp" .bmp).png"
    echo "$out/windows/$(basename "$bmp" .bmp).png"
  done
}

if [ "$linux" = no ]; then
  windows_pictures
  exit 0
fi

# Starts the simulator with the given options and waits until it listens, on
# the ports zalctl and the demo take by default.
start_sim() {
  "$sim" --port 3721 --alarm-port 2134 --quiet "$@" >"$work/sim.log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    grep -q listening "$work/sim.log" && return 0
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "screenshots.sh: the module simulator did not start (is port 3721 in use?)" >&2
  cat "$work/sim.log" >&2
  exit 1
}

# The dialogs. Status reports every second fill the viewer beside the
# events that zalDemoScreenshots causes.
start_sim --status-every 1
QT_QPA_PLATFORM=offscreen "$build/tools/screenshots/zalDemoScreenshots" "$out" 3721 2134
stop_simulator

# The terminal session: events only, so that it reads the same every time.
start_sim
session=$out/zalctl_session.txt
run() {
  echo "\$ zalctl $*"
  "$ctl" "$@"
}
"$ctl" listen --count 2 >"$work/listen.txt" 2>&1 &
listen_pid=$!
for _ in $(seq 50); do
  grep -q listening "$work/listen.txt" 2>/dev/null && break
  sleep 0.1
done
{
  run -a 127.0.0.1 get version
  run -a 127.0.0.1 arm host
  run -a 127.0.0.1 bypass host 3
  run -a 127.0.0.1 get state
} >"$work/commands.txt"
wait "$listen_pid"
{
  echo "\$ zalctl listen --count 2     # in a second terminal, started first"
  cat "$work/listen.txt"
  cat "$work/commands.txt"
} >"$session"
stop_simulator
echo "$session"
[ "$windows" = no ] || windows_pictures
