#!/usr/bin/env bash
# The autopilot from the splash on a fresh data folder: the daily reward dialog
# opens on the first main menu and is claimed, the menus are walked by button
# presses to the level, and one trip is played. A second start within the day
# shows the countdown instead of a claim.
set -euo pipefail
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
data="$work/data"

"$bin" --headless --fast --autopilot --scene Splash --levels 1 --data-dir "$data" --log "$work/first.log" 2> "$work/first.err"
grep -q 'Show DailyReward Dialogue 2' "$work/first.log"
grep -q 'menu pilot: pressing DailyRewardDialogue/Card/Claim' "$work/first.log"
grep -q 'Congratulations You Have Recieved 200 Coins' "$work/first.log"
grep -q 'menu pilot: pressing LevelSelectionCanvas/Play' "$work/first.log"
grep -q 'autopilot: trip 1 done' "$work/first.log"
grep -q 'tutorial: done' "$work/first.log"

"$bin" --headless --fast --data-dir "$data" --seconds 3 --log "$work/second.log" 2> "$work/second.err"
grep -q 'daily reward: the next one in 2[34]:[0-5][0-9]:[0-5][0-9]' "$work/second.log"
! grep -q 'Show Daily Reward On Day' "$work/second.log"
here=$(dirname "$0")
"$here/check_log.sh" "$work/first.log"
"$here/check_log.sh" "$work/second.log"
echo "menus walked, reward claimed once, countdown on the second start"
