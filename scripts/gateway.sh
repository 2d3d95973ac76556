#!/usr/bin/env bash
# The gateway at work, all on loopback: starts Mosquitto, the module
# simulator and zalgate, shows what the gateway publishes with mosquitto_sub,
# arms and disarms the alarm host the way Home Assistant does, and lists the
# alarm log with zalctl. Stops everything after about 20 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh gateway

# About 140 s of compiler time from a fresh clone.
echo "== Building the module simulator, zalgate and zalctl in build/: the first time takes one to"
echo "   two minutes on an idle 2-core machine (longer on a busy one), later runs only what changed"
# Neither the dialogs nor the tests, nor their packages.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}   # for a new build folder only
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZAL_BUILD_GUI=OFF -DZAL_BUILD_GATEWAY=ON -DZAL_BUILD_TESTS=OFF -DZAL_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target m360sim zalgate zalctl

broker_port=${BROKER_PORT:-18830}   # not 1883: Debian's own mosquitto service may hold it
module_port=${MODULE_PORT:-3721}
alarm_port=${ALARM_PORT:-2134}
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/mosquitto.conf" <<CONF
listener $broker_port 127.0.0.1
allow_anonymous true
persistence false
user $(id -un)
CONF
mosquitto -c "$work/mosquitto.conf" 2>"$work/mosquitto.log" &
pids+=($!)

cat >"$work/zalgate.toml" <<CONF
[gateway]
alarm_port = $alarm_port
database = "$work/alarms.db"
poll_interval = 1
disarm_code = "1234"

[broker]
host = "127.0.0.1"
port = $broker_port
topic_prefix = "zalgate"

[[module]]
id = "demo"
name = "Demo module"
address = "127.0.0.1"
port = $module_port
CONF

# Wait for the broker: a subscriber that leaves once subscribed (-E).
for _ in $(seq 50); do
  mosquitto_sub -p "$broker_port" -t probe -E >/dev/null 2>&1 && break
  sleep 0.1
done

build/tools/m360sim/m360sim --port "$module_port" --alarm-port "$alarm_port" --status-every 10 --quiet &
pids+=($!)
build/tools/zalgate/zalgate --config "$work/zalgate.toml" 2>"$work/zalgate.log" &
pids+=($!)

echo "== What the gateway publishes (mosquitto_sub -v -t 'zalgate/#'); discovery is under homeassistant/"
mosquitto_sub -p "$broker_port" -v -t 'zalgate/#' &
pids+=($!)
sleep 3

echo
echo "== Home Assistant arms the alarm host"
mosquitto_pub -p "$broker_port" -q 1 -t zalgate/demo/command -m '{"command": "ARM_AWAY", "code": ""}'
sleep 3
echo
echo "== ... and disarms it with the code"
mosquitto_pub -p "$broker_port" -q 1 -t zalgate/demo/command -m '{"command": "DISARM", "code": "1234"}'
sleep 3
echo
echo "== A wrong code is refused"
mosquitto_pub -p "$broker_port" -q 1 -t zalgate/demo/command -m '{"command": "DISARM", "code": "0000"}'
sleep 8

echo
echo "== The alarm log: build/tools/zalctl/zalctl alarms --db ..."
build/tools/zalctl/zalctl alarms --db "$work/alarms.db"
echo
echo "== The gateway's own log"
cat "$work/zalgate.log"
