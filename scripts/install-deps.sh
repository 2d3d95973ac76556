#!/usr/bin/env bash
# Installs the Debian packages the kit needs to build, run and test.
# Usage: install-deps.sh [run|test]
set -euo pipefail
what=${1:-run}
packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev
          libcli11-dev nlohmann-json3-dev qt6-base-dev fonts-wqy-zenhei xauth xvfb
          libtomlplusplus-dev libmosquitto-dev libsqlite3-dev mosquitto mosquitto-clients)
if [ "$what" = test ]; then
  packages+=(ccache libbenchmark-dev clang libclang-rt-dev mingw-w64 wine wine64 wine32:i386)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# wine32 runs the 32-bit Windows builds; its packages are those of i386.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
