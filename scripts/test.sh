#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the normal build, then the SDK, simulator and tool tests under the address,
# undefined-behaviour and thread sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)
werror=OFF
[ "${CI:-}" = true ] && werror=ON

build() { # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAL_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build build
(cd build && ctest --output-on-failure -j"$jobs")

# The SDK as a Windows DLL, its tests under wine against the native simulator.
bash scripts/test-windows.sh build/tools/m360sim/m360sim

# The suites without a GUI again, under the sanitizers. The install check
# builds an outside program without them, so it runs in the plain build only.
build build-asan -DZAL_BUILD_GUI=OFF -DZAL_SANITIZE=address,undefined
(cd build-asan && ctest --output-on-failure -j"$jobs" -E install_and_consume)
build build-tsan -DZAL_BUILD_GUI=OFF -DZAL_SANITIZE=thread
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j"$jobs" -E install_and_consume)

# Each fuzz target for a short bounded time; any finding fails the run.
bash scripts/fuzz.sh
