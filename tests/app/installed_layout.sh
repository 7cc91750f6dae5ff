#!/usr/bin/env bash
# Installed in the Debian games layout, the game finds its data beside itself;
# a binary with no data beside it says so and fails instead of starting empty.
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/lone"
cmake --install "$build" --prefix "$work/usr" > "$work/install.log"
[ -x "$work/usr/games/busline" ]
[ -f "$work/usr/share/games/busline/scenes/scenes.json" ]
"$work/usr/games/busline" --headless --fast --scene MainMenu --seconds 1 --data-dir "$work/data" --log "$work/run.log"
grep -q 'scene "MainMenu" loaded' "$work/run.log"

cp "$work/usr/games/busline" "$work/lone/busline"
if "$work/lone/busline" --headless --fast --seconds 1 --data-dir "$work/data2" 2> "$work/lone.err"; then
  echo "started without its data" >&2
  exit 1
fi
grep -q 'no data folder' "$work/lone.err"
