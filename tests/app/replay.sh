#!/usr/bin/env bash
# replay.sh BIN WORK: a recorded autopilot trip (which logs its passenger
# comfort) replays, with the autopilot and
# the devices off, to the same summary line and the same final world, headless
# and in a window; a replay leaves the player's progress alone; a file from
# another version or a broken one is refused in one line naming it; a session
# played by keys in a window replays headless to the same run.
set -euo pipefail
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# Where the player's own progress would be, were a replay to touch it.
export XDG_DATA_HOME="$work/player"
# Where the replay's own temporary folder goes.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
here=$(dirname "$0")

summary() { grep '^\[info\] busline: scene ' "$1" | sed 's/ in [0-9.]* s wall ([0-9.]*x real time)//'; }
hash_of() { grep -o 'world hash [0-9a-f]*' "$1"; }
same_run() {
    [ "$(summary "$1")" = "$(summary "$2")" ] || { echo "summaries differ:"; summary "$1"; summary "$2"; exit 1; }
    [ "$(hash_of "$1")" = "$(hash_of "$2")" ] || { echo "worlds differ: $(hash_of "$1") / $(hash_of "$2")"; exit 1; }
}

"$bin" --headless --fast --autopilot --levels 1 --data-dir "$work/recorded" --record "$work/trip.replay" --world-hash \
    --log "$work/record.log" 2> /dev/null
summary "$work/record.log"
grep -q 'trips 1,' "$work/record.log" || { echo "the recorded run made no trip"; exit 1; }
# The trip's passenger comfort: logged with what cost it, and in the summary.
grep -qE '^\[info\] comfort: [0-9]+/100 \(points lost: braking [0-9]+, .* bay [0-9]+ \([0-9.]+ m off\)\), [+-][0-9]+ XP$' "$work/record.log" ||
    { echo "no comfort line"; grep comfort "$work/record.log"; exit 1; }
grep -qE 'busline: scene Gameplay, .*, comfort [0-9]+$' "$work/record.log" || { echo "no comfort in the summary"; exit 1; }
prefs_before=$(sha1sum < "$work/recorded/prefs.db")

"$bin" --headless --fast --replay "$work/trip.replay" --world-hash --log "$work/replay.log" 2> /dev/null
same_run "$work/record.log" "$work/replay.log"
# The replay drove by the tape: no autopilot line in its log.
! grep -q 'autopilot: ' "$work/replay.log" || { echo "the autopilot ran in the replay"; exit 1; }
"$here/check_log.sh" "$work/replay.log"
[ "$(sha1sum < "$work/recorded/prefs.db")" = "$prefs_before" ] || { echo "the replay changed the recorded progress"; exit 1; }
[ ! -e "$work/player/busline" ] || { echo "the replay wrote into the player's data folder"; exit 1; }
[ -z "$(ls -A "$TMPDIR")" ] || { echo "the replay left its temporary folder behind: $(ls -A "$TMPDIR")"; exit 1; }

# A folder that already holds progress is not played over.
mkdir -p "$work/used"
cp "$work/recorded/prefs.db" "$work/used/"
set +e
"$bin" --headless --fast --replay "$work/trip.replay" --data-dir "$work/used" 2> "$work/used.err"
code=$?
set -e
[ "$code" -eq 2 ] && grep -q 'already holds saved progress' "$work/used.err" || { echo "exit $code:"; cat "$work/used.err"; exit 1; }

# A windowed replay of a shorter recording: the same run in real time.
"$bin" --headless --fast --autopilot --seconds 12 --data-dir "$work/short" --record "$work/short.replay" --world-hash \
    --log "$work/short.log" 2> /dev/null
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --replay "$work/short.replay" --world-hash --log "$work/window.log" 2> /dev/null
same_run "$work/short.log" "$work/window.log"

# A session played by key events into a real window (the menus from the
# splash on): the keys reach the game inside the tick, where the recording
# takes them, so it replays headless to the same run.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --autopilot --keys --seconds 20 --data-dir "$work/keys" \
    --record "$work/keys.replay" --world-hash --log "$work/keys.log" 2> /dev/null
grep -q 'busline: scene Gameplay' "$work/keys.log" || { echo "the keys did not reach the level"; summary "$work/keys.log"; exit 1; }
"$bin" --headless --fast --replay "$work/keys.replay" --world-hash --log "$work/keys-replay.log" 2> /dev/null
same_run "$work/keys.log" "$work/keys-replay.log"

# Another version's file, and broken ones: exit 2, one line naming the file.
refused() {
    local file=$1 fragment=$2
    set +e
    "$bin" --headless --fast --replay "$file" 2> "$work/refused.err" > /dev/null
    local code=$?
    set -e
    [ "$code" -eq 2 ] || { echo "$file: exit $code, wanted 2"; cat "$work/refused.err"; exit 1; }
    [ "$(wc -l < "$work/refused.err")" -eq 1 ] || { echo "$file: more than one line:"; cat "$work/refused.err"; exit 1; }
    grep -qF -- "$file" "$work/refused.err" && grep -qF -- "$fragment" "$work/refused.err" ||
        { echo "$file: wanted \"$fragment\":"; cat "$work/refused.err"; exit 1; }
}
version=$("$bin" --version | awk '{print $2}')
LC_ALL=C sed "s/$version/9.99.9/" "$work/trip.replay" > "$work/other-version.replay"
refused "$work/other-version.replay" "recorded by busline 9.99.9"
grep -qF "this is busline $version" "$work/refused.err" || { cat "$work/refused.err"; exit 1; }
head -c 5000 "$work/trip.replay" > "$work/cut.replay"
refused "$work/cut.replay" "at byte"
printf 'GIF89a not a replay at all' > "$work/picture.replay"
refused "$work/picture.replay" "not a busline replay"
refused "$work/missing.replay" "cannot open it"
echo "replays as recorded"
