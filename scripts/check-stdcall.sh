#!/usr/bin/env bash
# The standard-call contract of an i686 build: each export of the module and of
# the panel's drawing library pops its own arguments, as many bytes as its
# declared arguments take, on every return (read from the disassembly). That the
# module calls the host's callback and the library's entry point as
# standard-call functions of those sizes, the build itself checks
# (src/module/standard_call_contract.cpp). Usage: scripts/check-stdcall.sh BUILD_DIR
set -euo pipefail
readonly bin="$1/bin"
readonly objdump=i686-w64-mingw32-objdump

# Each DLL's exports and the bytes of their arguments (32-bit slots).
readonly contract=(
    "pt_Kolvane.dll PT_Initialize 20" # host window, payment type, type name, callback, result
    "pt_Kolvane.dll PT_Finalize 4"    # result
    "pt_Kolvane.dll PT_ProcessMessage 16" # key, code, buffer, result
    "Pirvex.dll DrawHTMLEx 28"        # page, window, device context, left, top, right, bottom
)

# export_address DLL NAME: the export's address in the loaded image, in the disassembly's spelling.
export_address() {
    local table ordinal rva base
    table="$("$objdump" -p "$1")"
    ordinal="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *\([0-9]*\)\] '"$2"'$/\1/p' <<<"$table")"
    rva="$(sed -n '/^Export Address Table -- /,/^$/s/^[[:space:]]*\[ *'"${ordinal:?$1 does not export $2}"'\] +base\[ *[0-9]*\] \([0-9a-f]*\) Export RVA$/\1/p' <<<"$table")"
    base="$(sed -n 's/^ImageBase[[:space:]]*//p' <<<"$table")"
    printf '%x\n' $((0x$base + 0x$rva))
}

failures=0
for entry in "${contract[@]}"; do
    read -r dll name bytes <<<"$entry"
    disassembly="$("$objdump" -d --no-show-raw-insn "$bin/$dll")"
    address="$(export_address "$bin/$dll" "$name")"
    # The function at that address, and the cold part the compiler may have split from it.
    label="$(sed -n "s/^0*$address <\(.*\)>:\$/\1/p" <<<"$disassembly")"
    returns="$(awk -v hot="<$label>:" -v cold="<$label.cold>:" '
        $2 == hot || $2 == cold { inside = 1; next }
        /^$/ { inside = 0 }
        inside && $2 ~ /^ret/ { print $2, $3 }' <<<"$disassembly" | sort -u)"
    expected="$(printf 'ret $0x%x' "$bytes")"
    if [ -z "$label" ] || [ "$returns" != "$expected" ]; then
        echo "$dll: $name (${label:-no function at its address}) returns with '${returns//$'\n'/, }'," \
            "expected only '$expected' (it pops its $bytes bytes of arguments)" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "$1: every export pops its own arguments (${#contract[@]} checked)"
