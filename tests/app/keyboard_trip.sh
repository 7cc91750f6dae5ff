#!/usr/bin/env bash
# A first trip played at the keyboard, in a real window on SDL's offscreen
# driver: the autopilot only presses keys, which go into the window's SDL
# event queue like typed ones. Enter walks the splash's main menu, showroom
# and route panel by their focus; arrows walk the driver to the bus, E opens
# the door, I starts the engine, Enter answers the objective, arrows and Space
# drive to the stop and the drop-off; Enter turns a gift card, then Continue,
# and takes the level-complete screen's
# Next. The store then has the next level open. With "--gamepad" as the
# third argument the same trip goes by a virtual gamepad's buttons instead
# (A, the d-pad, the left trigger, X and the guide button).
set -euo pipefail
bin=$1
work=$2
device=${3:---keys}
rm -rf "$work"
mkdir -p "$work"
status=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --autopilot "$device" --levels 1 --seconds 900 --seed 1 \
    --data-dir "$work/data" --log "$work/run.log" 2> "$work/run.err" || status=$?
summary=$(grep 'busline: scene ' "$work/run.log" | tail -1)
echo "$summary"
[ "$status" -eq 0 ] || { echo "exit code $status"; grep -F '[error] ' "$work/run.log" | head; exit 1; }
case "$summary" in *"trips 1,"*) ;; *) echo "expected one trip"; exit 1 ;; esac

# The way a player takes, in order.
last=0
for line in 'autopilot: menus' 'autopilot: walking to the bus' 'autopilot: opening the door' 'autopilot: starting the engine' \
            'autopilot: driving to' 'autopilot: waiting at the stop' 'GameComplete on passenger drop' 'Gift Did Given Non Static' 'autopilot: trip 1 done'; do
    at=$(grep -n -F -- "$line" "$work/run.log" | head -1 | cut -d: -f1)
    [ -n "$at" ] || { echo "missing \"$line\""; exit 1; }
    [ "$at" -gt "$last" ] || { echo "\"$line\" out of order"; exit 1; }
    last=$at
done
unlocked=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("select ival from prefs where key = ?", ("UnlockedLevelsCount",)).fetchone()[0])' "$work/data/prefs.db")
echo "UnlockedLevelsCount $unlocked"
[ "$unlocked" = "2" ] || { echo "expected the second level open"; exit 1; }
"$(dirname "$0")/check_log.sh" "$work/run.log"
echo "trip by $device as expected"
