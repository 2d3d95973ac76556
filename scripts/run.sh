#!/usr/bin/env bash
# Installs what is missing, builds, starts the module simulator on loopback
# and opens the demo alarm centre with 127.0.0.1 filled in: press "登陆" to
# log in, "报警查看" to watch the alarms. Closing the demo stops the simulator.
# Without a display the same session runs in this terminal with zalctl.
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
window cannot open. To see it, run this command from a desktop session, or
under a virtual display:  xvfb-run -a bash scripts/run.sh

Running the same session in this terminal with zalctl instead: it logs in to
the simulator on 127.0.0.1:3721, reads the version and the state, arms the
alarm host and listens for three alarms on UDP port 2134.

TEXT
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target "${targets[@]}"

sim=build/tools/m360sim/m360sim
# Status reports every 5 s; commands sent from the configuration dialog
# (arm, disarm, bypass...) bring their own event alarms.
sim_args=(--port 3721 --alarm-port 2134 --status-every 5)
[ "$session" = terminal ] && sim_args+=(--quiet)
"$sim" "${sim_args[@]}" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null' EXIT
sleep 0.5
if ! kill -0 "$sim_pid" 2>/dev/null; then
  echo "run.sh: the module simulator did not start (is port 3721 in use?)" >&2
  exit 1
fi

if [ "$session" = window ]; then
  echo 'Opening zalAlarmHostDemo: press "登陆", then "报警查看". Closing it stops the simulator.'
  build/demo/zalAlarmHostDemo 127.0.0.1
  exit 0
fi

ctl=build/tools/zalctl/zalctl
step() { echo; echo "\$ zalctl $*"; "$ctl" "$@"; }
step --address 127.0.0.1 get version
step --address 127.0.0.1 get state
step --address 127.0.0.1 arm host
step --address 127.0.0.1 get state
step listen --udp-port 2134 --count 3
