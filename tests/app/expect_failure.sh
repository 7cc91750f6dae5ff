#!/usr/bin/env bash
# expect_failure.sh WORK CODE FRAGMENT BIN ARGS...: the run must exit with CODE,
# print FRAGMENT on stderr, and log no error line other than ones holding FRAGMENT.
set -uo pipefail
work=$1 code=$2 fragment=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
"$@" --log "$work/run.log" > /dev/null 2> "$work/err"
got=$?
[ "$got" -eq "$code" ] || { echo "exit $got, wanted $code"; cat "$work/err"; exit 1; }
grep -qF -- "$fragment" "$work/err" || { echo "stderr lacks \"$fragment\":"; cat "$work/err"; exit 1; }
"$(dirname "$0")/check_log.sh" "$work/run.log" "$fragment"
