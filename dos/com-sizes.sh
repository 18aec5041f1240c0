#!/bin/bash
# Prints a .COM program's sizes: the file, its .bss and stack, and the
# whole segment in use (which the linker script keeps under 64 KB).
# Usage: com-sizes.sh PROGRAM.elf PROGRAM.COM
set -euo pipefail
elf=$1
com=$2
symbol() {
  local hex
  hex=$(nm "$elf" | awk -v name="$1" '$3 == name { print $1 }')
  echo $((16#$hex))
}
file_bytes=$(stat -c %s "$com")
bss=$(($(symbol __bss_end) - $(symbol __bss_start)))
stack=$(($(symbol __stack_top) - $(symbol __stack_bottom)))
top=$(symbol __stack_top)
printf '%s: file %d bytes, .bss %d, stack %d, segment in use %d of 65536 (%d free)\n' \
  "$(basename "$com")" "$file_bytes" "$bss" "$stack" "$top" $((65536 - top))
