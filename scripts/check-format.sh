#!/usr/bin/env bash
# Fails on a C or C++ source that clang-format (.clang-format) would change;
# with --fix, reformats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format.sh: clang-format is missing (package clang-format)" >&2; exit 1; }
mode=(--dry-run --Werror)
[ "${1:-}" = --fix ] && mode=(-i)
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}" ||
  { echo "check-format.sh: the files above do not match .clang-format: bash scripts/check-format.sh --fix" >&2; exit 1; }
