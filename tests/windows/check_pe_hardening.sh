#!/usr/bin/env bash
# Checks that the Windows program carries the MinGW hardening, read from the
# binary with MinGW's objdump: the PE header's DllCharacteristics ask for DEP
# (NX_COMPAT) and ASLR with high entropy (DYNAMIC_BASE, HIGH_ENTROPY_VA), and
# the stack protector is linked in (its failure handler, __stack_chk_fail,
# imported from libssp or, in a newer MinGW, in the program itself).
#
# usage: check_pe_hardening.sh OBJDUMP SHIPPED_EXE UNSTRIPPED_EXE
set -euo pipefail
objdump=$1 shipped=$2 unstripped=$3
for file in "$shipped" "$unstripped"; do
    [ -f "$file" ] || { echo "FAILED: $file does not exist" >&2; exit 1; }
done

header=$("$objdump" -p "$shipped")
characteristics=$(awk '/^DllCharacteristics/ {on = 1; print; next} on && /^\t\t\t\t\t/ {print; next} {on = 0}' \
    <<<"$header")
echo "$shipped: $(head -n 1 <<<"$characteristics" | tr -s '\t ' ' ')"
missing=""
for flag in NX_COMPAT DYNAMIC_BASE HIGH_ENTROPY_VA; do
    grep -qw "$flag" <<<"$characteristics" || missing="$missing $flag"
done
[ -z "$missing" ] || { echo "FAILED: the PE header lacks$missing:"$'\n'"$characteristics" >&2; exit 1; }
echo " DEP (NX_COMPAT), ASLR (DYNAMIC_BASE) with high entropy (HIGH_ENTROPY_VA): yes"

if grep -q '__stack_chk_fail' <<<"$header" || "$objdump" -t "$unstripped" | grep -q '__stack_chk_fail'; then
    echo " Stack protected: yes"
else
    echo "FAILED: $unstripped has no stack protector (no __stack_chk_fail)" >&2
    exit 1
fi
