#!/bin/bash
# The key driver itself, in DOSBox: key waits inside DOS (DOSKEYS.COM reads
# five keys through DOS 08h, then one through the BIOS) are recorded
# without calling DOS there and written, in order, at the next wait from
# the program's own code. Skips when DOSBox or the DOS build is missing.
set -uo pipefail
here=.
[[ "$0" == */* ]] && here=${0%/*}
source "$here/../dos/dosbox_run.sh"
dos_require
if [[ ! -f "$DOS_BIN/DOSKEYS.COM" ]]; then
  echo "SKIP: no DOSKEYS.COM in $DOS_BIN"
  exit 0
fi

drive=$DOS_WORK/drive harness=$DOS_WORK/harness
mkdir -p "$drive" "$harness"
for key in a b c d e z; do dos_key "$key"; done >"$harness/KEYS.BIN"
dos_session doskeys "$drive" "$harness" DOSKEYS.COM || exit 1
dos_expect "exit code: the BIOS key" 122 "$(dos_field "$harness" exit)"
dos_expect "a wait for every key" 6 "$(dos_field "$harness" waits)"
dos_expect "the waits inside DOS kept for later" 5 "$(dos_field "$harness" deferred)"
dos_expect "none lost" 0 "$(dos_field "$harness" lost)"
dos_expect "every wait written" 6 $(($(stat -c %s "$harness/SCREENS.BIN") / 4096))
for i in 1 5; do
  echoed=$(printf abcde | head -c "$i")
  dos_expect "screen $i: the keys echoed so far" 1 \
    "$(dos_screen_text "$harness/SCREENS.BIN" "$i" | grep -ac "^ *[0-9]*|$echoed *\$")"
done
dos_expect "the last screen: all five echoed" 1 \
  "$(dos_screen_text "$harness/LAST.BIN" 0 | grep -ac '^ *[0-9]*|abcde *$')"
dos_finish
