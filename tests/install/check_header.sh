#!/usr/bin/env bash
# The public header compiles without a warning in every C standard from C89
# and every C++ standard from C++98, under -pedantic, with the C and C++
# compilers given (and with clang too when it is there).
# Usage: check_header.sh <include dir> <C compiler> <C++ compiler>
set -euo pipefail
include_dir=$1 cc=$2 cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every declaration used, so that nothing in the header goes unchecked.
cat >"$work/use.c" <<'SOURCE'
#include <zalAlarmHost.h>
int use(void);
int use(void)
{
    AlarmRcvInfo *record = 0;
    return (int)sizeof(AlarmSysReportData) + zalAlarmRcvInfoGetEx(record, ALARM_HEAD_SIZE);
}
SOURCE
cp "$work/use.c" "$work/use.cpp"
flags="-fsyntax-only -Wall -Wextra -pedantic -Werror -I$include_dir"
compilers_c=$cc compilers_cxx=$cxx
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  compilers_c="$compilers_c clang" compilers_cxx="$compilers_cxx clang++"
fi
status=0
for c in $compilers_c; do
  for std in c89 c99 c11 c17; do
    # shellcheck disable=SC2086
    "$c" -std=$std $flags "$work/use.c" || { echo "$c -std=$std failed"; status=1; }
  done
done
for c in $compilers_cxx; do
  for std in c++98 c++03 c++11 c++14 c++17 c++20; do
    # shellcheck disable=SC2086
    "$c" -std=$std $flags "$work/use.cpp" || { echo "$c -std=$std failed"; status=1; }
  done
done
[ $status -eq 0 ] && echo "header ok in C89 to C17 and C++98 to C++20"
exit $status
