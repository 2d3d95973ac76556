#!/usr/bin/env bash
# Takes the README's pictures again. Builds the module simulator, zalctl and
# zalDemoScreenshots, starts the simulator on 127.0.0.1 (TCP 3721, alarms to
# UDP 2134), lets zalDemoScreenshots click through the demo offscreen (log
# in, every configuration page, the alarm viewer with alarms, a row's detail
# view) and save each dialog in docs/images/, then records a short zalctl
# session in docs/images/zalctl_session.txt.
# Usage: bash scripts/screenshots.sh        (BUILD_DIR=... for another build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run

build=${BUILD_DIR:-build}
out=docs/images
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target m360sim zalctl zalDemoScreenshots
mkdir -p "$out"

sim=$build/tools/m360sim/m360sim
ctl=$build/tools/zalctl/zalctl
work=$(mktemp -d)
sim_pid=
stop_sim() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=
  fi
}
trap 'stop_sim; rm -rf "$work"' EXIT

# Starts the simulator with the given options and waits until it listens.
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
stop_sim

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
echo "$session"
