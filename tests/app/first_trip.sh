#!/usr/bin/env bash
# A new player's first trip, played by the autopilot from a fresh data folder:
# walking into the bus and parking cost the bus nothing, the summary reports
# the gauges, and the complete screen opened the second level in the store.
set -euo pipefail
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

"$bin" --headless --fast --autopilot --levels 1 --data-dir "$work/data" --log "$work/run.log" 2> "$work/run.err"
summary=$(grep '^\[info\] busline: scene Gameplay' "$work/run.log")
echo "$summary"
echo "$summary" | grep -Eq ', bus at \([-0-9.]+, [-0-9.]+, [-0-9.]+\), condition 100, fuel [0-9]+, mood [0-9]+(, comfort [0-9]+)?$' ||
    { echo "expected condition 100 and the gauges after the bus"; exit 1; }
unlocked=$(python3 -c 'import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select ival from prefs where key = ?", ("UnlockedLevelsCount",)).fetchone()
print(row[0] if row else "none")' "$work/data/prefs.db")
[ "$unlocked" = 2 ] || { echo "\"UnlockedLevelsCount\" is $unlocked, expected 2"; exit 1; }
echo "first trip as expected"
