#!/usr/bin/env bash
# Two runs on one fresh data folder: the first sees the splash hand over to the
# main menu and marks the first visit; the second finds the marker set.
set -euo pipefail
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
data="$work/data"

"$bin" --headless --fast --data-dir "$data" --seconds 3 --log "$work/first.log" 2> "$work/first.err"
grep -q 'scene "Splash" loaded' "$work/first.log"
grep -q 'scene "MainMenu" loaded' "$work/first.log"
grep -q 'FirstTimeSceneLoad: "MainMenu" first visit' "$work/first.log"
grep -Eq '^\[info\] busline: scene MainMenu, simulated 3\.00 s in [0-9.]+ s wall \([0-9.]+x real time\)$' "$work/first.log"
# The splash hands over before the main menu and only once.
[ "$(grep -n 'scene "Splash" loaded' "$work/first.log" | cut -d: -f1)" -lt \
  "$(grep -n 'scene "MainMenu" loaded' "$work/first.log" | cut -d: -f1)" ]

"$bin" --headless --fast --data-dir "$data" --seconds 3 --log "$work/second.log" 2> "$work/second.err"
grep -q 'FirstTimeSceneLoad: "MainMenu" visited before' "$work/second.log"
here=$(dirname "$0")
"$here/check_log.sh" "$work/first.log"
"$here/check_log.sh" "$work/second.log"
test -f "$data/prefs.db"
echo "first run and second run as expected"
