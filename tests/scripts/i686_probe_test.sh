#!/usr/bin/env bash
# Tests the probe that decides whether the i686 Windows tests run: its
# answer for each kind of probe outcome, and scripts/test-windows.sh with a
# stand-in probe, in the Windows build that test-windows.sh has just made.
# Usage: tests/scripts/i686_probe_test.sh [path to the native m360sim program]
set -euo pipefail
cd "$(dirname "$0")/../.."
sim=${1:-build/tools/m360sim/m360sim}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, condition...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
lacks() { ! grep -q "$1" "$2"; } # text, file

fail() { echo "$*" >&2; exit 1; }
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

# Stand-in probes, one for each way the real one can end.
printf '#!/bin/sh\nexit %s\n' 0 >"$work/runs"
printf '#!/bin/sh\nexit %s\n' 126 >"$work/exec-format-error"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/hangs"
chmod +x "$work"/*
answer() { ZAL_32BIT_PROBE=$1 runs_32bit_programs 2>/dev/null; }
check "a probe that runs says yes" [ "$(answer "$work/runs")" = yes ]
check "a probe the kernel cannot execute says no" [ "$(answer "$work/exec-format-error")" = no ]
started=$SECONDS
check "a probe that hangs says no" [ "$(answer "$work/hangs")" = no ]
check "a probe that hangs is given up within its time-out" [ $((SECONDS - started)) -lt 20 ]
missing_fails() { ! (answer "$work/missing") >/dev/null 2>&1; }
check "a missing probe fails" missing_fails

# The whole Windows step with a probe that says no: the i686 deliverables
# are still built and checked, the run passes and says, once, what it skipped.
unset ZAL_RUN_TIMES ZAL_RUN_NOTES
status=0
ZAL_WINDOWS_ARCHS=i686 ZAL_32BIT_PROBE=false bash scripts/test-windows.sh "$sim" >"$work/no.log" 2>&1 || status=$?
check "with a probe that says no, the run passes" [ "$status" -eq 0 ]
check "with a probe that says no, the i686 DLLs' exports are checked" \
  [ "$(grep -c 'plain exports in zalAlarmHost.dll' "$work/no.log")" -eq 1 ]
check "with a probe that says no, nothing runs under wine" lacks "under wine" "$work/no.log"
check "with a probe that says no, the skip is said once, last" \
  [ "$(grep -c "i686 Windows tests skipped: this machine's kernel runs no 32-bit programs" "$work/no.log")" -eq 1 -a \
    "$(tail -1 "$work/no.log" | grep -c 'i686 Windows tests skipped')" -eq 1 ]

# A probe that says yes where the i686 programs cannot run, as a broken
# wine would: the run fails. (Where they can run, test-windows.sh has just
# run them.)
if [ "$(runs_32bit_programs)" = no ]; then
  status=0
  ZAL_WINDOWS_ARCHS=i686 ZAL_32BIT_PROBE=true bash scripts/test-windows.sh "$sim" >"$work/yes.log" 2>&1 || status=$?
  check "with a probe that says yes but no 32-bit program runs, the run fails" [ "$status" -ne 0 ]
  check "with a probe that says yes, nothing is skipped" lacks skipped "$work/yes.log"
fi

[ "$failures" -eq 0 ] || { cat "$work"/*.log; echo "i686_probe_test: $failures failed" >&2; exit 1; }
echo "i686_probe_test: all passed"
