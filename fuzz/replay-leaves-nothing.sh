#!/bin/sh
# Runs a corpus replay with a temporary folder of its own, and fails when the
# replay fails or leaves anything behind there (a fuzz run makes millions).
set -u
scratch=$(mktemp -d)
TMPDIR=$scratch "$@"
code=$?
left=$(ls -A "$scratch")
rm -rf "$scratch"
[ "$code" -eq 0 ] || exit "$code"
if [ -n "$left" ]; then
    echo "replay left this behind in its temporary folder: $left" >&2
    exit 1
fi
