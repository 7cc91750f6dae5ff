#!/usr/bin/env bash
# check_log.sh LOG [EXPECTED...]: fails, listing them, if LOG holds error lines
# that none of the EXPECTED fixed strings matches.
set -euo pipefail
log=$1
shift
unexpected=$(grep -F '[error] ' "$log" || true)
for fragment in "$@"; do
    unexpected=$(printf '%s\n' "$unexpected" | grep -vF -- "$fragment" || true)
done
if [ -n "$unexpected" ]; then
    echo "unexpected error lines in $log:"
    printf '%s\n' "$unexpected"
    exit 1
fi
