#!/usr/bin/env bash
# Makes a build's package (CPack) and checks what a host developer gets from
# it: every file the layout promises and nothing else, the shipped binaries
# stripped and naming their debug information, which is there; on Windows the
# import libraries, the Microsoft one tried by linking a host with a Microsoft
# linker (lld-link).
#   scripts/check-package.sh BUILD_DIR   (a build as it ships: the presets package and mingw32)
set -euo pipefail
cd "$(dirname "$0")/.."

build="$(realpath "$1")"
cmake --build "$build" --target package >/dev/null
shopt -s nullglob
packages=("$build"/package/pt_Kolvane-*.zip "$build"/package/pt_Kolvane-*.tar.gz)
[ ${#packages[@]} -eq 1 ] || {
    echo "expected one package in $build/package, found: ${packages[*]:-none}" >&2
    exit 1
}
package="${packages[0]}"

work="$(mktemp -d "${TMPDIR:-/tmp}/kolvane-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
case "$package" in
*.zip) (cd "$work" && unzip -q "$package") ;;
*) tar -xzf "$package" -C "$work" ;;
esac
top="$(find "$work" -mindepth 1 -maxdepth 1 -type d)"
[ "$(basename "$top")" = "$(basename "$package" | sed 's/\.\(zip\|tar\.gz\)$//')" ] || {
    echo "$package does not unpack into one folder of its name" >&2
    exit 1
}

if [[ "$package" == *.zip ]]; then
    system=windows
    binaries=(bin/pt_Kolvane.dll bin/Pirvex.dll bin/pt-host.exe)
    libraries=(lib/libpt_Kolvane.dll.a lib/pt_Kolvane.lib)
    objdump="$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$build/CMakeCache.txt")"
else
    system=linux
    binaries=(bin/pt_Kolvane.so bin/Pirvex.so bin/pt-host)
    libraries=()
    objdump=objdump
fi

# What the package must hold: the binaries and their debug files, the documents and pt-host's files from the tree.
expected() {
    local file
    for file in "${binaries[@]}"; do
        echo "$file"
        echo "debug/$(basename "$file").debug"
    done
    for file in "${libraries[@]}"; do echo "$file"; done
    echo doc/README.md
    (cd docs && find . -type f | sed 's|^\./|doc/docs/|')
    echo share/pt_Kolvane/demo_office.json
    echo share/pt_Kolvane/examples/host_example.c
    echo include/pt_kolvane_host.h
    for file in host/scenarios/*.txt; do echo "share/pt_Kolvane/scenarios/$(basename "$file")"; done
}
if ! difference="$(diff <(expected | sort) <(cd "$top" && find . -type f | sed 's|^\./||' | sort))"; then
    echo "$(basename "$package") differs from the layout (< missing, > not expected):" >&2
    echo "$difference" >&2
    exit 1
fi

for file in "${binaries[@]}"; do
    sections="$("$objdump" -h "$top/$file")"
    if grep -q '\.debug_info' <<<"$sections" || ! grep -q '\.gnu_debuglink' <<<"$sections"; then
        echo "$file keeps its debug information or does not name its debug file" >&2
        exit 1
    fi
    sections="$("$objdump" -h "$top/debug/$(basename "$file").debug")"
    grep -q '\.debug_info' <<<"$sections" || {
        echo "debug/$(basename "$file").debug holds no debug information" >&2
        exit 1
    }
done

# The unpacked pt-host loads the unpacked module, as a host developer first tries it.
if [ "$system" = linux ]; then
    (cd "$work" && "$top/bin/pt-host" --quiet --office "$top/share/pt_Kolvane/demo_office.json" demo >demo.log 2>&1) || {
        echo "the package's pt-host failed its demo:" >&2
        tail -n 20 "$work/demo.log" >&2
        exit 1
    }
fi

# A host built by a Microsoft-style toolchain against the package's header,
# linked with the package's Microsoft import library alone.
if [ "$system" = windows ]; then
    case "$("$objdump" -f "$top/bin/pt_Kolvane.dll")" in
    *pei-i386*) target=i686-pc-windows-msvc mingw=i686-w64-mingw32 ;;
    *) target=x86_64-pc-windows-msvc mingw=x86_64-w64-mingw32 ;;
    esac
    # check_imports PROGRAM LIBRARY: the program imports exactly the three exports from pt_Kolvane.dll.
    check_imports() {
        local imports
        imports="$("$objdump" -p "$1" | sed -n '/DLL Name: pt_Kolvane.dll/,/^$/p' |
            awk 'NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' | sort | xargs)"
        [ "$imports" = "PT_Finalize PT_Initialize PT_ProcessMessage" ] || {
            echo "a host linked with $2 imports from pt_Kolvane.dll: ${imports:-nothing}" >&2
            exit 1
        }
    }
    cat >"$work/host.c" <<'C'
#define PT_KOLVANE_LINKED
#include "pt_kolvane_host.h"
int host_entry(void) {
    int32_t result = 0;
    return PT_Initialize(0, 0, 0, 0, &result) + PT_ProcessMessage(0, 0, 0, &result) + PT_Finalize(&result);
}
C
    echo 'int host_entry(void); int main(void) { return host_entry(); }' >"$work/host_main.c"
    clang-16 --target="$target" -Werror -I "$top/include" -c -o "$work/host.obj" "$work/host.c"
    lld-link /entry:host_entry /subsystem:console /nodefaultlib /out:"$work/host-msvc.exe" "$work/host.obj" \
        "$top/lib/pt_Kolvane.lib" >/dev/null
    check_imports "$work/host-msvc.exe" lib/pt_Kolvane.lib
    # And by MinGW's linker with its import library.
    "$mingw-gcc" -Werror -I "$top/include" -o "$work/host-mingw.exe" "$work/host.c" "$work/host_main.c" \
        -L "$top/lib" -lpt_Kolvane
    check_imports "$work/host-mingw.exe" lib/libpt_Kolvane.dll.a
fi
if [ "$system" = windows ]; then
    echo "$(basename "$package"): holds the layout; binaries stripped, their debug files apart;" \
        "${libraries[*]}; hosts linked with each (by lld-link and by MinGW's linker) import the three exports"
else
    echo "$(basename "$package"): holds the layout; binaries stripped, their debug files apart; its pt-host runs the demo"
fi
