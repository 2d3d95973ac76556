#!/usr/bin/env bash
# Installs the kit into a scratch prefix and builds an outside application
# against it, once with find_package and once with pkg-config; then checks
# the installed gateway.
set -euo pipefail
build_dir=$1 source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$source_dir/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib64:${LD_LIBRARY_PATH:-}" "$work/consumer/consumer"
pc_dir=$(dirname "$(find "$work/prefix" -name zalAlarmHost.pc | head -n 1)")
flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --define-variable=prefix="$work/prefix" --cflags --libs zalAlarmHost)
# shellcheck disable=SC2086
cc -o "$work/consumer-pc" "$source_dir/consumer/main.c" $flags
LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib64:${LD_LIBRARY_PATH:-}" "$work/consumer-pc"

# The gateway: programs, the systemd unit naming where they went, the example
# configuration and the documents.
prefix=$work/prefix
unit=$prefix/lib/systemd/system/zalgate.service
doc=$prefix/share/doc/zalgate
grep -qx "ExecStart=$prefix/bin/zalgate --config /etc/zalgate/zalgate.toml" "$unit"
grep -qx "ExecStartPre=$prefix/bin/zalgate --check --config /etc/zalgate/zalgate.toml" "$unit"
grep -qx "Documentation=file://$doc/gateway.md" "$unit"
test -f "$doc/gateway.md"
test -f "$prefix/share/doc/zalctl/README.md"
# The check opens the log's folder as the run would: the example's, moved
# into the test's folder.
sed "s#\"/var/lib/zalgate/#\"$work/#" "$doc/zalgate.example.toml" >"$work/example.toml"
grep -q "^database = \"$work/" "$work/example.toml"
"$prefix/bin/zalgate" --check --config "$work/example.toml" >/dev/null
"$prefix/bin/zalctl" --help >/dev/null
# --help names the document where the configured prefix puts it.
"$prefix/bin/zalgate" --help | grep -q "^Documentation: /.*/share/doc/zalgate/gateway.md$"
status=0
message=$("$prefix/bin/zalgate" --check --config "$work/missing.toml" 2>&1) || status=$?
[ "$status" -eq 2 ]
[ "$message" = "zalgate: $work/missing.toml: cannot be read: No such file or directory" ]
