#!/usr/bin/env bash
# The Windows half of the tests. Builds the module for i686 (the production
# target, optimized, as it ships) and both architectures' test programs with
# MinGW-w64, with the library that draws its panel; checks what each DLL
# exports and imports, and that the i686 DLLs keep the standard-call contract;
# then runs each architecture's test programs under its own Wine (32-bit Wine
# for i686, wine64 for x86_64), side by side, each in a fresh Wine prefix of its
# own that is removed afterwards. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly exports="PT_Finalize PT_Initialize PT_ProcessMessage"
readonly html_library_exports="DrawHTMLEx"
# DLLs every Windows installation has; the module may import nothing else.
readonly system_dlls=(advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msimg32 msvcrt ole32 oleaut32 shell32
    shlwapi user32 uxtheme version winmm)

# Each architecture: the build of its test programs, its Wine loader and the kind of prefix that loader makes.
declare -rA tests_preset=([i686]=mingw32-tests [x86_64]=mingw64)
declare -rA wine_loader=([i686]=/usr/lib/wine/wine [x86_64]=/usr/lib/wine/wine64)
declare -rA wine_arch=([i686]=win32 [x86_64]=win64)

source scripts/timed.sh

install_packages() {
    # 32-bit Wine is a package of the i386 architecture, which a fresh machine does not list yet.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo dpkg --add-architecture i386
        $sudo apt-get update -qq
    fi
    scripts/install-deps.sh g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 \
        googletest wine wine64 wine32:i386 python3-fonttools xvfb netpbm file llvm lld clang-16 unzip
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

# check_version DLL: it has a version resource with the fields an administrator reads (in UTF-16 there).
check_version() {
    local fields='CompanyName|FileDescription|FileVersion|LegalCopyright|ProductName|ProductVersion'
    if [ "$(strings -e l "$1" | grep -cxE "$fields")" -ne 6 ]; then
        echo "$1 has no version resource with all of: ${fields//|/, }" >&2
        return 1
    fi
    echo "$1: has its version resource"
}

check_module() { # preset objdump
    local dll="build/$1/bin/pt_Kolvane.dll"
    check_binary "$dll" "$2" "$exports"
    check_version "$dll"
    # The library that draws the information panel, shipped beside the module.
    check_binary "build/$1/bin/Pirvex.dll" "$2" "$html_library_exports"
    check_version "build/$1/bin/Pirvex.dll"
}

# Every architecture's prefix lies under one folder, removed at the end.
wine_root="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-wine.XXXXXX")"
# The equivalent of the symbol face that every prefix gets, made once.
symbol_font="$wine_root/kolvane-symbol.ttf"
export WINEDEBUG=-all
# The window-system tests make real windows, headless: Wine's desktop process
# runs its null display driver. Nor is the .NET or HTML runtime offered for
# installation, nor are menu entries made.
export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
unset DISPLAY WAYLAND_DISPLAY

# in_wine ARCH COMMAND...: runs the command with the architecture's Wine prefix
# (and so its own wineserver and desktop); `wine` there is its loader.
in_wine() {
    local arch="$1"
    shift
    WINEPREFIX="$wine_root/$arch" WINEARCH="${wine_arch[$arch]}" WINELOADER="${wine_loader[$arch]}" "$@"
}

stop_server() { # arch
    in_wine "$1" wineserver -k >/dev/null 2>&1 || true
    in_wine "$1" wineserver -w >/dev/null 2>&1 || true
}

# start_wine ARCH: makes the architecture's prefix and starts its server and
# desktop, as every test program there expects them.
start_wine() {
    local arch="$1" wine="${wine_loader[$1]}"
    mkdir -p "$wine_root/$arch"
    in_wine "$arch" wineserver -p </dev/null >/dev/null 2>&1
    # Creating a 64-bit prefix names a 32-bit helper that 64-bit Wine lacks; that message is harmless.
    in_wine "$arch" "$wine" wineboot --init </dev/null >/dev/null 2>&1
    in_wine "$arch" "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    # A fresh prefix has no symbol face: the source icon would show a letter.
    cp "$symbol_font" "$wine_root/$arch/drive_c/windows/Fonts/"
    # The desktop process started with the prefix found no driver: a fresh
    # server starts it again with the null one, once, for every test program
    # (a persistent server spares each program its start-up).
    stop_server "$arch"
    in_wine "$arch" wineserver -p </dev/null >/dev/null 2>&1
    # The system's services and the desktop process are started here, with
    # nothing of ours as their output: started by the first test program, they
    # would keep its output pipe open and ctest would wait for them to end.
    in_wine "$arch" "$wine" wineboot </dev/null >/dev/null 2>&1
    in_wine "$arch" "$wine" rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}

stop_wine() {
    local arch
    for arch in "${!wine_arch[@]}"; do
        [ ! -d "$wine_root/$arch" ] || stop_server "$arch"
    done
    rm -rf "$wine_root"
}
trap stop_wine EXIT

# run_tests ARCH: the architecture's test programs in its prefix, as many at once as there are cores.
run_tests() {
    in_wine "$1" ctest --preset "${tests_preset[$1]}" -j "$(nproc)"
    # The repository's scenarios through that architecture's pt-host.exe, at the module's real windows.
    in_wine "$1" scripts/windows-scenarios.sh "build/${tests_preset[$1]}" "${wine_loader[$1]}"
}

# test_architecture ARCH: its prefix, then its tests, each line of their output
# marked with the architecture (the two run side by side); ends with the time each took.
test_architecture() {
    local arch="$1" start=$SECONDS
    {
        start_wine "$arch"
        local prefix_time=$((SECONDS - start))
        run_tests "$arch"
        echo "timings: wine prefix ${prefix_time}s tests $((SECONDS - start - prefix_time))s"
    } 2>&1 | sed -u "s/^/$arch: /"
}

# Whether this machine's kernel runs 32-bit programs (some have no 32-bit
# emulation): a tiny i686 program under 32-bit Wine answers, in the i686
# prefix, which it creates. A loader the kernel refuses fails as a program
# that cannot be executed (126); any other failure is Wine's, and an error.
runs_32bit_programs() {
    local probe="$wine_root/probe.exe" answer status=0
    i686-w64-mingw32-gcc -o "$probe" -x c - <<<'#include <stdio.h>
int main(void) { printf("%u\n", (unsigned)(sizeof(void*) * 8)); return 0; }'
    mkdir -p "$wine_root/i686"
    answer="$(in_wine i686 "${wine_loader[i686]}" "$probe" 2>&1 </dev/null)" || status=$?
    stop_server i686
    [ "$status" -ne 126 ] || return 1
    if [ "$status" -ne 0 ] || ! grep -qx 32 <<<"${answer//$'\r'/}"; then
        echo "an i686 program under 32-bit Wine failed (status $status): $answer" >&2
        exit 1
    fi
}

# test_i686: the i686 tests where the kernel runs 32-bit programs; elsewhere one line says why not.
test_i686() {
    if [ "$i686_runs" = yes ]; then
        test_architecture i686
    else
        echo "i686: this machine's kernel runs no 32-bit programs: the i686 test programs are built, not run"
    fi
}

# window_picture: the credit enquiry's window on the real Win32 desktop, at a
# virtual X screen, by the production architecture where the kernel runs it.
window_picture() {
    local build=build/mingw32-tests
    [ "$i686_runs" = yes ] || build=build/mingw64
    scripts/window-picture.sh windows "$build" "$build/pictures/credit_on_a_call_window.png" 2>&1 |
        sed -u "s/^/picture: /"
}

timed install install_packages
timed "build i686" build mingw32
timed "build i686 tests" build mingw32-tests
timed "build x86_64" build mingw64
# The Windows-only sources keep the naming rules too; only a MinGW build folder reaches them.
timed "naming" scripts/check-naming.sh build/mingw64
check_module mingw32 i686-w64-mingw32-objdump
check_module mingw64 x86_64-w64-mingw32-objdump
timed "standard call" scripts/check-stdcall.sh build/mingw32
# The production architecture's package, as a host developer unpacks it.
timed package scripts/check-package.sh build/mingw32
scripts/make-symbol-font.py "$symbol_font"
i686_runs=no
if runs_32bit_programs; then i686_runs=yes; fi
# The two architectures' prefixes have a server and a desktop each: their tests run side by side.
run_side_by_side() {
    local jobs=() job status=0
    test_i686 &
    jobs+=($!)
    test_architecture x86_64 &
    jobs+=($!)
    # Its own prefix and display: no desktop shared with the tests.
    window_picture &
    jobs+=($!)
    for job in "${jobs[@]}"; do
        wait "$job" || status=1
    done
    return "$status"
}
timed "tests under wine" run_side_by_side
echo "windows timings: ${timings[*]}"
