#!/usr/bin/env bash
# Builds the packages a user installs, all from the one CMake tree with cpack:
# the Debian packages of the Linux build and the zips of the Windows builds
# (x86-64 and i686). Installs nothing: scripts/install-deps.sh test does.
#
# Usage: scripts/package.sh [output folder]          (default: packages)
# Environment:
#   ZAL_PACKAGES           what to make: "deb zip" (default), "deb" or "zip"
#   ZAL_PACKAGE_VERSION    another version than the project's (the upgrade
#                          test makes an earlier one, 1.0.0~previous)
#   ZAL_PACKAGE_BUILD_DIR  the Linux build folder (default build-package)
#   ZAL_WINDOWS_BUILD_DIR  the Windows build folders, one per architecture
#                          (default build-win, those of scripts/test-windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-packages}
mkdir -p "$out"
out=$(cd "$out" && pwd)
make=${ZAL_PACKAGES:-deb zip}
build=${ZAL_PACKAGE_BUILD_DIR:-build-package}
windows=${ZAL_WINDOWS_BUILD_DIR:-build-win}
version=()
[ -n "${ZAL_PACKAGE_VERSION:-}" ] && version=(-D "CPACK_PACKAGE_VERSION=$ZAL_PACKAGE_VERSION")

fail() { echo "package: $*" >&2; exit 1; }
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

# The packages' folder, the programs and files that cpack leaves behind.
run_cpack() { # generator, build folder
  local scratch
  scratch=$(mktemp -d)
  timeout 900 cpack -G "$1" --config "$2/CPackConfig.cmake" -B "$scratch" "${version[@]}" >"$scratch.log" 2>&1 ||
    { cat "$scratch.log" >&2; rm -rf "$scratch" "$scratch.log"; fail "cpack -G $1 failed in $2"; }
  find "$scratch" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.zip' \) -exec mv -t "$out" {} +
  rm -rf "$scratch" "$scratch.log"
}

if [[ " $make " == *" deb "* ]]; then
  for tool in dpkg-shlibdeps file objdump gzip; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh test)"
  done
  # The flags of the test command's plain build, so that ccache serves both;
  # cpack strips the programs and libraries it packs.
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$root
  echo "== Linux build for the Debian packages in $build"
  timeout 300 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DZAL_WERROR=ON -DZAL_BUILD_TESTS=OFF -DZAL_BUILD_BENCH=OFF -DZAL_BUILD_GUI=ON -DZAL_BUILD_GATEWAY=ON \
    -DCMAKE_UNITY_BUILD=ON "${launcher[@]}" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$root/=" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root/=" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
  timeout 3600 cmake --build "$build" -j"$(nproc)"
  run_cpack DEB "$build"
fi

if [[ " $make " == *" zip "* ]]; then
  for arch in x86_64 i686; do
    dir=$windows/$arch
    case $dir in /*) ;; *) dir=$root/$dir ;; esac
    echo "== Windows build ($arch) for its zip in $dir"
    # A folder that test-windows.sh configured keeps its settings; its tests are not installed.
    [ -f "$dir/CMakeCache.txt" ] || windows_configure "$arch" "$dir"
    timeout 3600 cmake --build "$dir" -j"$(nproc)" --target zalAlarmHost qmrConfig zalAlarmHostDemo
    run_cpack ZIP "$dir"
  done
fi
echo "== Packages in $out:"
ls -1 "$out"
