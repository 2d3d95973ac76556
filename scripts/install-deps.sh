#!/usr/bin/env bash
# Installs the Debian packages the kit needs to build, run and test.
# Usage: install-deps.sh [run|test]
set -euo pipefail
what=${1:-run}
packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev
          libcli11-dev nlohmann-json3-dev qt6-base-dev fonts-wqy-zenhei xauth xvfb
          libtomlplusplus-dev libmosquitto-dev libsqlite3-dev mosquitto mosquitto-clients)
if [ "$what" = test ]; then
  packages+=(ccache libbenchmark-dev clang libclang-rt-dev mingw-w64 wine wine64
             python3-jinja2 openssl)  # the gateway's Home Assistant and TLS tests
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
