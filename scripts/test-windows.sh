#!/usr/bin/env bash
# The Windows half of the tests. Builds the module for i686 (the production
# target) and x86_64 with MinGW-w64, with the library that draws its panel,
# checks what each DLL exports and imports, and runs the x86_64 test programs
# under Wine, in a fresh Wine prefix that is removed afterwards. Installs what
# is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly exports="PT_Finalize PT_Initialize PT_ProcessMessage"
readonly html_library_exports="DrawHTMLEx"
# DLLs every Windows installation has; the module may import nothing else.
readonly system_dlls=(advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msimg32 msvcrt ole32 oleaut32 shell32
    shlwapi user32 uxtheme version winmm)

timings=()
timed() { # name command...
    local name="$1" start=$SECONDS
    shift
    "$@"
    timings+=("$name $((SECONDS - start))s")
}

install_packages() {
    scripts/install-deps.sh g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 \
        googletest wine wine64
}

build() { # preset
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

# check_binary DLL OBJDUMP EXPORTS: the DLL exports exactly those plain names and imports only system DLLs.
check_binary() {
    local dll="$1" table
    table="$("$2" -p "$dll")"

    local names
    names="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' <<<"$table" |
        sort | xargs)"
    if [ "$names" != "$3" ]; then
        echo "$dll exports: ${names:-nothing}; expected exactly: $3" >&2
        return 1
    fi

    local dll_name bad=0
    while read -r dll_name; do
        if [[ " ${system_dlls[*]} " != *" $(basename "${dll_name,,}" .dll) "* ]]; then
            echo "$dll imports $dll_name, which is not a system DLL" >&2
            bad=1
        fi
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table")
    [ "$bad" -eq 0 ] || return 1
    echo "$dll: exports $names; imports only system DLLs"
}

check_module() { # preset objdump
    local dll="build/$1/bin/pt_Kolvane.dll"
    check_binary "$dll" "$2" "$exports"

    # The version resource keeps its field names in UTF-16.
    if [ "$(strings -e l "$dll" | grep -cxE 'FileDescription|FileVersion|ProductVersion')" -ne 3 ]; then
        echo "$dll has no version resource with description, file and product version" >&2
        return 1
    fi
    echo "$dll: has its version resource"

    # The library that draws the information panel, shipped beside the module.
    check_binary "build/$1/bin/Pirvex.dll" "$2" "$html_library_exports"
}

start_wine() {
    WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-wine.XXXXXX")"
    export WINEPREFIX WINEDEBUG=-all
    # The window-system tests make real windows, headless: Wine's desktop
    # process runs its null display driver. Nor is the .NET or HTML runtime
    # offered for installation, nor are menu entries made.
    export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
    unset DISPLAY WAYLAND_DISPLAY
    trap stop_wine EXIT
    wineserver -p </dev/null >/dev/null 2>&1
    # Creating the prefix names a 32-bit helper that 64-bit Wine lacks; that message is harmless.
    /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    # The desktop process started with the prefix found no driver: a fresh
    # server starts it again with the null one, once, for every test program
    # (a persistent server spares each program its start-up).
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    # The system's services and the desktop process are started here, with
    # nothing of ours as their output: started by the first test program, they
    # would keep its output pipe open and ctest would wait for them to end.
    /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
    /usr/lib/wine/wine64 rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}

stop_wine() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
}

timed install install_packages
timed "build i686" build mingw32
timed "build x86_64" build mingw64
# The Windows-only sources keep the naming rules too; only a MinGW build folder reaches them.
timed "naming" scripts/check-naming.sh build/mingw64
check_module mingw32 i686-w64-mingw32-objdump
check_module mingw64 x86_64-w64-mingw32-objdump
timed "wine prefix" start_wine
timed "tests under wine" ctest --preset mingw64
timed "scenarios under wine" scripts/windows-scenarios.sh build/mingw64 /usr/lib/wine/wine64
echo "windows timings: ${timings[*]}"
