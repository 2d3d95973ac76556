#!/usr/bin/env bash
# Installs what is missing, builds, starts the module simulator on loopback
# and runs a short session against it with the kit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target m360sim zalctl

sim=build/tools/m360sim/m360sim
ctl=build/tools/zalctl/zalctl
"$sim" --port 3721 --alarm-port 2134 --status-every 3 --quiet &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null' EXIT
sleep 0.5

step() { echo; echo "\$ zalctl $*"; "$ctl" "$@"; }
step --address 127.0.0.1 get version
step --address 127.0.0.1 get state
step --address 127.0.0.1 arm host
step --address 127.0.0.1 get state
step listen --port 2134 --count 3
