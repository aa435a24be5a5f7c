#!/usr/bin/env bash
# A picture of the credit enquiry's window as a system draws it: the scenario
# host/scenarios/credit_on_a_call.txt runs through a build's pt-host, and the
# module's window is cut out of the screen it pictures.
#   scripts/window-picture.sh linux BUILD_DIR OUTPUT.png     (the headless desktop)
#   scripts/window-picture.sh windows BUILD_DIR OUTPUT.png   (the real Win32 desktop)
# On Windows the build's pt-host.exe runs under Wine with its X11 display
# driver on a virtual X screen (Xvfb), in a Wine prefix of its own that is
# removed afterwards, with an equivalent of the symbol face installed; the
# screen is copied through GDI inside Wine, which sees the windows' drawing (a
# copy of the X screen shows them as black shapes). Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly scenario=host/scenarios/credit_on_a_call.txt
readonly screen_picture=credit_on_a_call.png
readonly screen_size=1280x1024
# The window's frame and its drop shadow lie a few pixels beyond its place.
readonly margin=8

[ $# -eq 3 ] && [[ "$1" == linux || "$1" == windows ]] || {
    sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0" >&2
    exit 2
}
system="$1"
build="$(realpath "$2")"
output="$(realpath -m "$3")"

work="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-picture.XXXXXX")"
cleanup() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
    fi
    [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# run_linux: the scenario through the Linux build's pt-host, in the work folder.
run_linux() {
    (cd "$work" && "$build/bin/pt-host" --store store run "$(realpath "$OLDPWD/$scenario")") >"$work/run.log" 2>&1
}

# The Wine loader for a Windows program: 32-bit Wine for i686, wine64 for x86_64.
wine_for() { # exe
    case "$(file -b "$1")" in
    PE32+*) echo /usr/lib/wine/wine64 win64 ;;
    PE32*) echo /usr/lib/wine/wine win32 ;;
    *)
        echo "$1 is no Windows program" >&2
        exit 1
        ;;
    esac
}

start_x_screen() {
    local display_file="$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$display_file" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local tries=0
    until [ -s "$display_file" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "the virtual X screen did not start:" >&2
            cat "$work/xvfb.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$display_file")"
}

# run_windows: the scenario through the Windows build's pt-host.exe, under Wine at the virtual X screen.
run_windows() {
    local loader arch
    read -r loader arch < <(wine_for "$build/bin/pt-host.exe")
    start_x_screen
    export WINEPREFIX="$work/prefix" WINEARCH="$arch" WINELOADER="$loader" WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
    mkdir -p "$WINEPREFIX"
    "$loader" wineboot --init </dev/null >/dev/null 2>&1
    scripts/make-symbol-font.py "$WINEPREFIX/drive_c/windows/Fonts/kolvane-symbol.ttf"
    (cd "$work" && timeout 300 "$loader" "$build/bin/pt-host.exe" --store store run "$(realpath "$OLDPWD/$scenario")") \
        </dev/null >"$work/run.log" 2>&1
}

# cut_window: the first window `windows` listed, with its margin, out of the screen's picture.
cut_window() {
    local place left top right bottom
    place="$(sed -n 's/^ *window ".*" at (\([0-9-]*\), \([0-9-]*\))-(\([0-9-]*\), \([0-9-]*\)).*/\1 \2 \3 \4/p' \
        "$work/run.log" | head -n1)"
    [ -n "$place" ] || {
        echo "the scenario listed no window" >&2
        exit 1
    }
    read -r left top right bottom <<<"$place"
    left=$((left > margin ? left - margin : 0))
    top=$((top > margin ? top - margin : 0))
    mkdir -p "$(dirname "$output")"
    pngtopnm "$work/$screen_picture" |
        pnmcut -left "$left" -top "$top" -width $((right + margin - left)) -height $((bottom + margin - top)) |
        pnmtopng >"$output"
}

if [ "$system" = windows ]; then
    scripts/install-deps.sh xvfb netpbm file python3-fonttools wine wine64
else
    scripts/install-deps.sh netpbm
fi
if ! "run_$system"; then
    echo "the scenario failed through $build's pt-host:" >&2
    tail -n 20 "$work/run.log" >&2
    exit 1
fi
cut_window
echo "$output: the credit enquiry's window as $system draws it"
