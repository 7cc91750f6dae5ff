#!/usr/bin/env bash
# Bad command lines are refused with exit code 2 and one line naming the
# problem; a second copy on a data folder in use is turned away, naming it.
set -uo pipefail
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0

# expect CODE FRAGMENT ARGS...: the run exits with CODE and prints one stderr line holding FRAGMENT.
expect() {
    local code=$1 fragment=$2
    shift 2
    # Defaults only for what the case does not give itself (a flag twice is an error of its own).
    local defaults=()
    case " $* " in *" --data-dir "*) ;; *) defaults+=(--data-dir "$work/data") ;; esac
    case " $* " in *" --seconds "*) ;; *) defaults+=(--seconds 0.1) ;; esac
    # The timeout turns a run that would go on for ever into a failure.
    timeout 20 "$bin" --headless --fast "${defaults[@]}" "$@" > "$work/out" 2> "$work/err"
    local got=$?
    local lines
    lines=$(wc -l < "$work/err")
    if [ "$got" -ne "$code" ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$fragment" "$work/err"; then
        echo "FAIL: $* gave exit $got and $lines line(s), wanted $code and one with \"$fragment\":"
        cat "$work/err"
        failed=1
    fi
}

expect 2 "--seconds" --seconds nan
expect 2 "--seconds" --seconds inf
expect 2 "--seconds" --seconds -1
expect 2 "--seconds" --seconds 1e999
expect 2 "--at" --at nan
expect 2 "--at" --at 1e300
expect 2 "--hour" --hour nan
expect 2 "--hour" --hour 25
expect 2 "--seed" --seed -1
expect 2 "--seed" --seed 99999999999999999999999
expect 2 "--seed" --seed 1.5
expect 2 "--levels" --levels -3
expect 2 "--levels" --levels 1e3
expect 2 "--data-dir" --data-dir ""
expect 2 "--nonsense" --nonsense
expect 2 "--keys needs --autopilot" --keys
expect 2 "--gamepad needs --autopilot and a window" --autopilot --gamepad
touch "$work/a-file"
expect 2 "$work/a-file" --data-dir "$work/a-file"
long=$(printf 'x%.0s' $(seq 300))
expect 2 "$long" --data-dir "$work/$long"

# One running copy per data folder.
"$bin" --headless --data-dir "$work/shared" --seconds 60 --log "$work/first.log" 2> /dev/null &
first=$!
for _ in $(seq 100); do
    grep -q 'scene "MainMenu" loaded' "$work/first.log" 2> /dev/null && break
    sleep 0.1
done
"$bin" --headless --fast --data-dir "$work/shared" --seconds 1 > /dev/null 2> "$work/second.err"
code=$?
if [ "$code" -eq 0 ] || ! grep -qF "data folder \"$work/shared\" is in use by another running copy" "$work/second.err"; then
    echo "FAIL: a second copy on a folder in use gave exit $code:"
    cat "$work/second.err"
    failed=1
fi
kill -TERM "$first"
wait "$first"
# Once the first copy is gone the folder is free again.
"$bin" --headless --fast --data-dir "$work/shared" --seconds 0.1 > /dev/null 2> "$work/third.err" || {
    echo "FAIL: the folder stayed locked after the first copy ended:"
    cat "$work/third.err"
    failed=1
}
[ "$failed" -eq 0 ] && echo "command line checks as expected"
exit "$failed"
