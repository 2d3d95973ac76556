#!/usr/bin/env bash
# Installs the Debian packages that are missing for one use of the kit:
#   run      the demo, the module simulator and zalctl (scripts/run.sh)
#   gateway  run's packages and zalgate's: libmosquitto, toml++, and the
#            Mosquitto broker with its clients (scripts/gateway.sh)
#   test     gateway's packages and what the test command needs: GoogleTest,
#            clang with its sanitizer runtimes, lld, ccache, mingw-w64, wine
#            (64- and 32-bit) and Xvfb for the Windows dialogs, netpbm and
#            the CJK font WenQuanYi Micro Hei for their pictures
#            (scripts/screenshots.sh), and what makes and checks the packages
#            (scripts/package.sh, scripts/test-packages.sh): dpkg-dev,
#            file, lintian, unzip, and clang-format for the layout check
# Only the gateway and test sets bring the mosquitto package, which starts
# Debian's system-wide broker service; the kit's scripts start their own.
# Usage: install-deps.sh [run|gateway|test]     (default: run)
set -euo pipefail
what=${1:-run}
packages=(build-essential cmake ninja-build pkg-config libcli11-dev nlohmann-json3-dev libsqlite3-dev
          qt6-base-dev fonts-wqy-zenhei)
case $what in
  run) ;;
  gateway | test)
    packages+=(libtomlplusplus-dev libmosquitto-dev libssl-dev mosquitto mosquitto-clients)
    if [ "$what" = test ]; then
      packages+=(libgtest-dev libgmock-dev libbenchmark-dev ccache clang libclang-rt-dev lld
                 mingw-w64 wine wine64 wine32:i386 xvfb xauth netpbm fonts-wqy-microhei
                 python3-jinja2 openssl  # the gateway's Home Assistant and TLS tests
                 dpkg-dev file lintian unzip clang-format)
    fi
    ;;
  *) echo "install-deps.sh: unknown set '$what' (run, gateway or test)" >&2; exit 2 ;;
esac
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
