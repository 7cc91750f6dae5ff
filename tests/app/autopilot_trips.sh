#!/usr/bin/env bash
# The autopilot plays whole trips headless from a fresh data folder: the
# boarding lines come in order, the wallet holds the levels' rewards, the
# level advanced, and the same seed gives the same run. The coins are the
# levels' rewards and what the gift cards after each trip drew with that seed.
set -euo pipefail
bin=$1
work=$2
levels=${3:-2}
expect=${4:-"trips 2, coins 800, level 2"}
rm -rf "$work"
mkdir -p "$work"

run() {
    "$bin" --headless --fast --autopilot --levels "$levels" --seed 1 --data-dir "$work/$1" --log "$work/$1.log" 2> "$work/$1.err"
}
run first
summary=$(grep '^\[info\] busline: scene Gameplay' "$work/first.log")
echo "$summary"
case "$summary" in *"$expect"*) ;; *) echo "expected \"$expect\""; exit 1 ;; esac

# The trip's lines, in order.
last=0
for line in 'Count: ' ' open door anim ' ' sitting anim ' ' last count check ' 'GameComplete on passenger drop' 'autopilot: trip 1 done'; do
    at=$(grep -n -F -- "$line" "$work/first.log" | head -1 | cut -d: -f1)
    [ -n "$at" ] || { echo "missing \"$line\""; exit 1; }
    [ "$at" -gt "$last" ] || { echo "\"$line\" out of order"; exit 1; }
    last=$at
done

run second
again=$(grep '^\[info\] busline: scene Gameplay' "$work/second.log")
[ "${summary#*real time)}" = "${again#*real time)}" ] || { echo "runs differ: $again"; exit 1; }
here=$(dirname "$0")
"$here/check_log.sh" "$work/first.log"
"$here/check_log.sh" "$work/second.log"
echo "autopilot trips as expected"
