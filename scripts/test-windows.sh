#!/usr/bin/env bash
# The Windows half of the tests. Builds the module for i686 (the production
# target) and x86_64 with MinGW-w64, checks what each DLL exports and imports,
# and runs the x86_64 test programs under Wine, in a fresh Wine prefix that is
# removed afterwards. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly exports="PT_Finalize PT_Initialize PT_ProcessMessage"
# DLLs every Windows installation has; the module may import nothing else.
readonly system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll
    msvcrt.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll "

timings=()
timed() { # name command...
    local name="$1" start=$SECONDS
    shift
    "$@"
    timings+=("$name $((SECONDS - start))s")
}

install() {
    scripts/install-deps.sh g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 \
        googletest wine wine64
}

build() { # preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

check_module() { # preset objdump
    local dll="build/$1/bin/pt_Kolvane.dll" table
    table="$("$2" -p "$dll")"

    local names
    names="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' <<<"$table" |
        sort | xargs)"
    if [ "$names" != "$exports" ]; then
        echo "$dll exports: ${names:-nothing}; expected exactly: $exports" >&2
        return 1
    fi

    local dll_name bad=0
    while read -r dll_name; do
        case "$system_dlls" in
        *" ${dll_name,,} "*) ;;
        *) echo "$dll imports $dll_name, which is not a system DLL" >&2 && bad=1 ;;
        esac
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table")
    [ "$bad" -eq 0 ] || return 1

    echo "$dll: exports $names; imports only system DLLs"
}

start_wine() {
    WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-wine.XXXXXX")"
    export WINEPREFIX WINEDEBUG=-all
    # Windows programs find no display here and need none.
    unset DISPLAY WAYLAND_DISPLAY
    trap stop_wine EXIT
    # A persistent server spares every test program its start-up.
    wineserver -p </dev/null >/dev/null 2>&1
    # Creating the prefix names a 32-bit helper that 64-bit Wine lacks; that message is harmless.
    /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
}

stop_wine() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
}

timed install install
timed "build i686" build mingw32
timed "build x86_64" build mingw64
check_module mingw32 i686-w64-mingw32-objdump
check_module mingw64 x86_64-w64-mingw32-objdump
timed "wine prefix" start_wine
timed "tests under wine" ctest --preset mingw64
echo "windows timings: ${timings[*]}"
