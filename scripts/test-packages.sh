#!/usr/bin/env bash
# The packages as a user receives them. Builds them with scripts/package.sh
# (the Debian packages twice: as this version and as an earlier one), then:
#  - lintian finds no error in any .deb;
#  - the packages install into a throwaway root (dpkg --root on a temporary
#    folder, never this machine's own system): from there `zalgate --check`
#    passes on the installed example and fails on the shipped, commented
#    /etc/zalgate/zalgate.toml, `zalctl --help` runs, the unit's programs are
#    in the package, and the -dev package builds tests/install/consumer with
#    find_package(zalAlarmHost) and with pkg-config;
#  - an upgrade from the earlier version keeps an edited /etc/zalgate/zalgate.toml;
#  - each Windows zip holds exactly the files docs/windows.md lists, and the
#    x86-64 demo from its zip starts under wine and logs in to the packaged
#    simulator on 127.0.0.1:3721 (the demo's module port).
# Installs nothing: scripts/install-deps.sh test does.
#
# Usage: scripts/test-packages.sh
# Environment: as scripts/package.sh (ZAL_PACKAGE_BUILD_DIR, ZAL_WINDOWS_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
windows=${ZAL_WINDOWS_BUILD_DIR:-build-win}
case $windows in /*) ;; *) windows=$root/$windows ;; esac
previous_version=""

fail() { echo "test-packages: $*" >&2; exit 1; }
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

for tool in lintian dpkg dpkg-deb pkg-config unzip Xvfb "$WINELOADER"; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh test)"
done
work=$(mktemp -d)
demo_pid=''
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  wine_session_stop
  rm -rf "$work"
}
trap cleanup EXIT

# ---- Build: this version (Debian packages and zips), then an earlier one.
scripts/package.sh "$work/current"
version=$(sed -n 's/^project(zalAlarmHost VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
previous_version="$version~previous"
ZAL_PACKAGES=deb ZAL_PACKAGE_VERSION=$previous_version scripts/package.sh "$work/previous" >/dev/null
debs=(libzalalarmhost1 libzalalarmhost-dev zalctl zalgate qmrconfig zalalarmhost-demo)
for package in "${debs[@]}"; do
  [ -f "$work/current/${package}_${version}_amd64.deb" ] || fail "no package ${package}_${version}_amd64.deb"
  [ -f "$work/previous/${package}_${previous_version}_amd64.deb" ] || fail "no package $package at $previous_version"
done

# ---- lintian: errors fail; warnings are printed (see README's Packages).
echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$work"/current/*.deb 2>/dev/null || fail "lintian reports errors"

# ---- Dependencies computed by dpkg-shlibdeps, our own libraries included.
depends() { dpkg-deb -f "$work/current/${1}_${version}_amd64.deb" Depends; }
for package in zalctl zalgate qmrconfig zalalarmhost-demo; do
  grep -q "libzalalarmhost1 (>= $version)" <<<"$(depends "$package")" ||
    fail "$package does not depend on libzalalarmhost1 (>= $version): $(depends "$package")"
done
grep -q "qmrconfig (>= $version)" <<<"$(depends zalalarmhost-demo)" || fail "the demo does not depend on qmrconfig"
grep -q "libqt6widgets6" <<<"$(depends qmrconfig)" || fail "qmrconfig does not depend on Qt: $(depends qmrconfig)"
grep -q "libmosquitto1" <<<"$(depends zalgate)" || fail "zalgate does not depend on libmosquitto1"

# ---- A throwaway root with its own dpkg database. The maintainer scripts
# run on this machine (dpkg's chrootless mode) with DPKG_ROOT naming the root.
new_root() { # folder
  mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates" "$1/var/lib/dpkg/triggers"
  touch "$1/var/lib/dpkg/status" "$1/var/lib/dpkg/available"
}
root_dpkg() { # root, dpkg arguments...
  local target=$1
  shift
  # Only our packages are in this root: the system libraries they depend on
  # are not, which dpkg reports at length; shown when it fails.
  timeout 120 dpkg --root="$target" --log=/dev/null --force-script-chrootless --force-not-root \
    --force-depends "$@" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg $* failed"; }
}
installed_version() { # root, package
  dpkg-query --admindir="$1/var/lib/dpkg" -W -f='${Version}' "$2"
}

echo "== Upgrade from $previous_version to $version in a throwaway root"
system=$work/root
new_root "$system"
root_dpkg "$system" -i "$work"/previous/*.deb
config=$system/etc/zalgate/zalgate.toml
[ -f "$config" ] || fail "zalgate $previous_version installed no /etc/zalgate/zalgate.toml"
cp "$root/tools/zalgate/zalgate.example.toml" "$config"
echo "# edited by its administrator" >>"$config"
cp "$config" "$work/edited.toml"
root_dpkg "$system" -i "$work"/current/*.deb </dev/null
for package in "${debs[@]}"; do
  [ "$(installed_version "$system" "$package")" = "$version" ] || fail "$package was not upgraded to $version"
done
cmp -s "$config" "$work/edited.toml" || fail "the upgrade changed the edited /etc/zalgate/zalgate.toml"

echo "== The installed packages"
fresh=$work/fresh
new_root "$fresh"
root_dpkg "$fresh" -i "$work"/current/*.deb
libdir=$(dirname "$(find "$fresh/usr/lib" -name 'libzalAlarmHost.so.1' | head -1)")
[ -d "$libdir" ] || fail "libzalalarmhost1 installed no libzalAlarmHost.so.1"
export LD_LIBRARY_PATH=$libdir
doc=$fresh/usr/share/doc/zalgate
# The check opens the log's folder as the run would: the example's, inside
# the throwaway root.
mkdir -p "$fresh/var/lib/zalgate"
sed "s#\"/var/lib/zalgate/#\"$fresh/var/lib/zalgate/#" "$doc/zalgate.example.toml" >"$work/example.toml"
"$fresh/usr/bin/zalgate" --check --config "$work/example.toml" >/dev/null ||
  fail "zalgate --check fails on the installed example"
# The shipped configuration holds no setting yet: the unit's check refuses it.
status=0
"$fresh/usr/bin/zalgate" --check --config "$fresh/etc/zalgate/zalgate.toml" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "zalgate --check passes (status $status) on the unedited /etc/zalgate/zalgate.toml"
"$fresh/usr/bin/zalctl" --help >/dev/null || fail "zalctl --help fails"
"$fresh/usr/bin/m360sim" --help >/dev/null || fail "m360sim --help fails"
unit=''
for folder in usr/lib/systemd/system lib/systemd/system; do
  [ -f "$fresh/$folder/zalgate.service" ] && unit=$fresh/$folder/zalgate.service
done
[ -n "$unit" ] || fail "zalgate installed no systemd unit"
for key in ExecStartPre ExecStart; do
  program=$(sed -n "s/^$key=\([^ ]*\).*/\1/p" "$unit")
  if [ "${program:0:1}" != / ] || [ ! -x "$fresh$program" ]; then
    fail "the unit's $key program $program is not installed"
  fi
  grep -q " \.$program\$" <<<"$(dpkg-deb -c "$work/current/zalgate_${version}_amd64.deb")" ||
    fail "the unit's $key program $program is not in zalgate's package"
done
grep -q '^/etc/zalgate/zalgate.toml$' "$fresh/var/lib/dpkg/info/zalgate.conffiles" ||
  fail "/etc/zalgate/zalgate.toml is not a configuration file of zalgate"

# The -dev package, as an outside project uses it.
cmake -S tests/install/consumer -B "$work/consumer" -DCMAKE_PREFIX_PATH="$fresh/usr" >/dev/null ||
  fail "find_package(zalAlarmHost) fails on the installed -dev package"
cmake --build "$work/consumer" >/dev/null || fail "the consumer does not build with find_package"
"$work/consumer/consumer" >/dev/null || fail "the consumer built with find_package does not run"
pc_dir=$(dirname "$(find "$fresh/usr/lib" -name zalAlarmHost.pc | head -1)")
flags=$(PKG_CONFIG_PATH="$pc_dir" PKG_CONFIG_SYSROOT_DIR="$fresh" pkg-config --cflags --libs zalAlarmHost) ||
  fail "pkg-config does not know zalAlarmHost"
# shellcheck disable=SC2086
cc -o "$work/consumer-pc" tests/install/consumer/main.c $flags || fail "the consumer does not build with pkg-config"
"$work/consumer-pc" >/dev/null || fail "the consumer built with pkg-config does not run"

# ---- The zips: exactly the files the table of docs/windows.md lists
# (`<n>` stands for any text there, a name ending in / for a folder's files).
echo "== The Windows zips"
# shellcheck disable=SC2016
documented=$(sed -n '/^## What you get/,/^## /p' docs/windows.md | grep '^| `' | cut -d'|' -f2 |
  grep -o '`[^`]*`' | tr -d '`')
for suffix in win64 win32; do
  zip=$work/current/zalAlarmHost-$version-$suffix.zip
  [ -f "$zip" ] || fail "no zip zalAlarmHost-$version-$suffix.zip"
  top=zalAlarmHost-$version-$suffix
  listing=$(unzip -Z1 "$zip" | grep -v '/$')
  while read -r file; do
    [ "${file%%/*}" = "$top" ] || fail "$suffix zip: $file is outside the folder $top"
    file=${file#"$top"/}
    found=no
    while read -r entry; do
      # shellcheck disable=SC2053
      case $entry in
        */) [[ $file == "$entry"* ]] && found=yes ;;
        *) [[ $file == ${entry//<n>/*} ]] && found=yes ;;
      esac
    done <<<"$documented"
    [ $found = yes ] || fail "$suffix zip: $file is not in docs/windows.md"
  done <<<"$listing"
  while read -r entry; do
    grep -q "^$top/${entry//<n>/.*}" <<<"$listing" || fail "$suffix zip lacks $entry"
  done <<<"$documented"
  for file in config/Lang/ZALConfig*.txt; do
    grep -qx "$top/bin/Lang/$(basename "$file")" <<<"$listing" || fail "$suffix zip lacks Lang/$(basename "$file")"
  done
done

# ---- The x86-64 demo from its zip, under wine, logs in to the packaged simulator.
echo "== The demo from the x86-64 zip under wine"
# The Windows build of the zip also builds the tests' program that clicks the demo.
timeout 1800 cmake --build "$windows/x86_64" -j"$(nproc)" --target packaged_demo_login >/dev/null
unzip -q "$work/current/zalAlarmHost-$version-win64.zip" -d "$work/win64"
# The prefix of scripts/test-windows.sh, made already when the test command runs.
wine_session_start "$windows"
sim_log=$work/m360sim.log
if command -v ss >/dev/null && [ -n "$(ss -Hltn '( sport = :3721 )')" ]; then
  fail "127.0.0.1:3721, the demo's module port, is taken: stop what listens there"
fi
alarm_port=$(free_udp_port) || fail "no free UDP port for the simulator's alarms"
"$fresh/usr/bin/m360sim" --port 3721 --bind 127.0.0.1 --alarm-port "$alarm_port" >"$sim_log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do
  grep -q '^m360sim listening' "$sim_log" && break
  kill -0 "$sim_pid" 2>/dev/null || { cat "$sim_log" >&2; fail "the simulator did not start on 127.0.0.1:3721"; }
  sleep 0.1
done
grep -q '^m360sim listening' "$sim_log" || fail "the simulator did not start"
timeout --kill-after=10 120 "$WINELOADER" "$work/win64/zalAlarmHost-$version-win64/bin/zalAlarmHostDemo.exe" 127.0.0.1 \
  >"$work/demo.log" 2>&1 &
demo_pid=$!
timeout --kill-after=10 120 "$WINELOADER" "$windows/x86_64/bin/packaged_demo_login.exe" ||
  fail "the demo from the zip did not log in"
wait "$demo_pid" || fail "the demo from the zip ended with status $?"
demo_pid=''
stop_simulator
grep -q '^CMD_GET_VERSION ' "$sim_log" || fail "the simulator did not see the demo's log-in read the module's version"
echo "== Packages passed"
