#!/usr/bin/env bash
# Installs what the demo needs (no broker, no service), builds, starts the
# module simulator on loopback and opens the demo alarm centre with 127.0.0.1
# filled in: press "登陆" to log in, "报警查看" to watch the alarms. Closing
# the demo stops the simulator. Without a display the same session runs in
# this terminal with zalctl.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  session=window
  targets=(m360sim zalAlarmHostDemo)
else
  session=terminal
  targets=(m360sim zalctl)
  cat <<'TEXT'
No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the demo's
window cannot open. To see its dialogs anyway, take pictures of them offscreen
and open the PNG files on a machine with a screen:
  OUT_DIR=/tmp/zal-pictures bash scripts/screenshots.sh

Running the same session in this terminal with zalctl instead: a listener for
alarms on UDP port 2134 starts first, then zalctl logs in to the simulator on
127.0.0.1:3721, reads the version and the state and arms the alarm host,
which sends its own event alarm.

TEXT
fi
# The demo needs neither the gateway nor the tests, nor their packages.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}   # for a new build folder only
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAL_BUILD_GUI=ON -DZAL_BUILD_GATEWAY=OFF -DZAL_BUILD_TESTS=OFF -DZAL_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits until `file` holds a line matching `pattern` while process `pid` lives.
wait_for_line() { # file, pattern, pid
  for _ in $(seq 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

sim=build/tools/m360sim/m360sim
ctl=build/tools/zalctl/zalctl
# In the window, status reports every 5 s fill the viewer; commands sent from
# the configuration dialog (arm, disarm, bypass...) bring their own event alarms.
sim_args=(--port 3721 --alarm-port 2134)
[ "$session" = window ] && sim_args+=(--status-every 5) || sim_args+=(--quiet)
"$sim" "${sim_args[@]}" >"$work/sim.log" 2>&1 &
pids+=($!)
if ! wait_for_line "$work/sim.log" listening "${pids[0]}"; then
  cat "$work/sim.log" >&2
  echo "run.sh: the module simulator did not start (is port 3721 in use?)" >&2
  exit 1
fi

if [ "$session" = window ]; then
  tail -n +1 -f "$work/sim.log" &   # the simulator's line per request
  pids+=($!)
  echo 'Opening zalAlarmHostDemo: press "登陆", then "报警查看". Closing it stops the simulator.'
  build/demo/zalAlarmHostDemo 127.0.0.1
  exit 0
fi

# The listener first, so that the arm's event alarm finds it listening.
"$ctl" listen --udp-port 2134 --count 1 >"$work/listen.txt" 2>&1 &
listen_pid=$!
pids+=("$listen_pid")
wait_for_line "$work/listen.txt" listening "$listen_pid" || { cat "$work/listen.txt" >&2; exit 1; }
echo "\$ zalctl listen --udp-port 2134 --count 1 &"
cat "$work/listen.txt"

step() { echo; echo "\$ zalctl $*"; "$ctl" "$@"; }
step --address 127.0.0.1 get version
step --address 127.0.0.1 get state
step --address 127.0.0.1 arm host
step --address 127.0.0.1 get state
echo
echo "The listener's alarm (row, time, event, module, device number, channel):"
if ! timeout 10 tail -n +2 -f --pid="$listen_pid" "$work/listen.txt"; then
  echo "run.sh: no event alarm arrived within 10 s" >&2
  exit 1
fi
