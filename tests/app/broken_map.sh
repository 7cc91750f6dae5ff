#!/usr/bin/env bash
# A city file that is not a map: the gameplay scene says so and, headless,
# the game exits non-zero instead of driving on without a city.
set -uo pipefail
bin=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp -r "$assets" "$work/assets"
echo '["not", "a", "map"]' > "$work/assets/maps/City.json"
"$bin" --headless --fast --autopilot --seconds 20 --assets "$work/assets" --data-dir "$work/data" --log "$work/run.log" \
    > /dev/null 2> "$work/err"
code=$?
[ "$code" -eq 1 ] || { echo "exit $code, wanted 1"; tail -5 "$work/err"; exit 1; }
grep -qF "maps/City.json: /: " "$work/run.log" || { echo "no error naming the map file"; exit 1; }
grep -qF "GameplayController: the city cannot be loaded" "$work/run.log" || { echo "no line saying the level stops"; exit 1; }
"$(dirname "$0")/check_log.sh" "$work/run.log" "maps/City.json: /: " "the city cannot be loaded"
echo "a broken map stops the level"
