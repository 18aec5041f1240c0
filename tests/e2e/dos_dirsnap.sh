#!/bin/bash
# DIRSNAP.COM on MS-DOS: in a headless DOSBox it lists the mounted drive
# into DIR_FILS.LST, depth first, with the columns the listing reader takes,
# and the drive's volume label.
# Skips when DOSBox or the DOS build is missing.
set -uo pipefail
here=.
[[ "$0" == */* ]] && here=${0%/*}
source "$here/../dos/dosbox_run.sh"
dos_require
if [[ ! -f "$DOS_BIN/DIRSNAP.COM" ]]; then
  echo "SKIP: no DIRSNAP.COM in $DOS_BIN"
  exit 0
fi

tree=$DOS_WORK/listing
mkdir -p "$tree/SUB/DEEP" "$tree/OTHER"
printf 'abc' >"$tree/SUB/REPORT.TXT"
head -c 12345 /dev/zero >"$tree/SUB/DEEP/BIG.DAT"
touch -d '1996-03-15 10:42:00' "$tree/SUB/REPORT.TXT"
touch -d '2000-01-01 00:15:00' "$tree/SUB/DEEP/BIG.DAT"
dos_run listing "DIRSNAP.COM" || exit 1
dos_expect "exited by itself" exited "$(dos_result outcome)"
dos_expect "exit code" 0 "$(dos_result exit)"
dos_expect "DOS saw errorlevel" 0 "$(dos_errorlevel)"
listing=$RUN/DIR_FILS.LST
dos_expect "the listing exists" yes "$([[ -f $listing ]] && echo yes || echo no)"
dos_expect "directories depth first" \
  'Directory of C:\|Directory of C:\OTHER|Directory of C:\SUB|Directory of C:\SUB\DEEP' \
  "$(grep -a '^Directory of' "$listing" | tr -d '\r' | paste -sd '|')"
dos_expect "a file line" 'REPORT   TXT             3 03-15-96  10:42a' \
  "$(grep -a '^REPORT' "$listing" | tr -d '\r')"
dos_expect "midnight in 2000" 'BIG      DAT        12,345 01-01-00   0:15a' \
  "$(grep -a '^BIG' "$listing" | tr -d '\r')"
dos_expect "a subdirectory entry" 'DEEP         <DIR>' "$(grep -a '^DEEP' "$listing" | cut -c1-18)"
dos_expect "the dot entries of the three subdirectories" 6 "$(grep -ac '^\.\.\? ' "$listing")"
dos_expect "every line ends with CR LF" 0 "$(grep -avc $'\r$' "$listing")"
# DOSBox labels a mounted folder (C_DRIVE here); the label is its own.
dos_expect "the volume line, which the reader skips" " Volume in drive C is " \
  "$(head -n 1 "$listing" | cut -c1-22)"

# A drive that does not exist: exit code 1 and no listing.
dos_run nodrive "DIRSNAP.COM Q:" || exit 1
dos_expect "no drive: exit code" 1 "$(dos_result exit)"
dos_expect "no drive: DOS saw errorlevel" nonzero "$(dos_errorlevel)"
dos_expect "no drive: no listing" no "$([[ -f $RUN/DIR_FILS.LST ]] && echo yes || echo no)"
dos_finish
