#!/usr/bin/env bash
# pt-host's live window under a virtual X server, worked with real X input:
# the paying number typed and left with Tab opens its account, Pause opens
# the blank menu (a modal window waiting for the person) and Esc closes it,
# a click lands; a screenshot of the X screen is kept for a person to look
# at, and the end of the run (the window closed) finalizes the module.
# Skipped (77) where no X server can be started.
#   live_window_test.sh PT_HOST OUTPUT_DIR
set -euo pipefail
pt_host="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
readonly skipped=77

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || {
        echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
        exit $skipped
    }
done

rm -rf "$out"
mkdir -p "$out"
cd "$out"
# The X server picks a free display and says which.
exec 3< <(Xvfb -displayfd 1 -screen 0 1400x1100x24 -nolisten tcp 2>xvfb.log)
xvfb=$!
display=""
read -r -t 10 display <&3 || true
if [ -z "$display" ]; then
    echo "skipped: no X server could be started ($(tail -n 1 xvfb.log 2>/dev/null))"
    kill "$xvfb" 2>/dev/null || true
    exit $skipped
fi
export DISPLAY=":$display"
host=""
cleanup() {
    [ -z "$host" ] || kill "$host" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# The system's X and SDL libraries keep what they allocate until the process
# ends; their allocations are none of the module's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$pt_host" --store store live "$here/start.txt" >live.log 2>&1 &
host=$!

window="$(timeout 20 xdotool search --sync --name '^pt-host live$' | head -n 1)"
[ -n "$window" ] || { echo "no live window showed"; cat live.log; exit 1; }
xdotool windowfocus --sync "$window"
# What the person does waits until the scenario's steps ran.
for _ in $(seq 50); do grep -q '\] expect focus edCliPhone' live.log && break; sleep 0.1; done
xdotool type --delay 20 4952345678
xdotool key Tab
xdotool key Pause
sleep 0.5
import -window root live_menu.png
xdotool key Escape
xdotool mousemove --window "$window" 300 300 click 1
sleep 0.5
import -window root live_window.png

# Closing the window: SDL turns the terminate signal into the same quit.
kill -TERM "$host"
status=0
wait "$host" || status=$?
host=""

fail() {
    echo "FAILED: $1"
    cat live.log
    exit 1
}
[ "$status" -eq 0 ] || fail "pt-host live exited with $status"
for step in 'type 4' 'type 8' 'press Tab' 'press Pause' 'press Esc' 'click '; do
    grep -q "^\[[0-9]*\] $step" live.log || fail "no step \"$step\" from the X input"
done
grep -q 'press Pause (goes on)' live.log || fail "the menu did not wait for the person's Esc"
grep -q 'open account account "4952345678"' live.log || fail "the number typed did not open its account"
grep -q 'PT_Finalize -> true' live.log || fail "the module was not finalized"
colours="$(identify -format '%k' live_menu.png)"
[ "$colours" -gt 16 ] || fail "the screenshot shows $colours colours: no windows on it"
echo "live window: X input reached the module's windows; screenshots in $out"
