#!/usr/bin/env bash
# Builds the programs and starts SIGWARD on a small demo drive, laid out
# afresh (a checkout keeps no file dates) with its listing DIR_FILS.LST.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
top=$PWD
drive=$top/build/demo-drive
rm -rf "$drive"
mkdir -p "$drive"/{DOS,DOCS,GAMES/DOOM/SAVES}
put() {  # put PATH STAMP CONTENT
  printf '%s' "$3" >"$drive/$1"
  touch -d "$2" "$drive/$1"
}
put AUTOEXEC.BAT "1996-03-15 10:42" $'@ECHO OFF\r\nPATH C:\\DOS\r\n'
put CONFIG.SYS "1996-03-15 10:40" $'FILES=30\r\nBUFFERS=20\r\n'
put DOS/COMMAND.COM "1994-05-31 06:22" "$(head -c 54645 /dev/zero | tr '\0' 'C')"
put DOS/EDIT.COM "1994-05-31 06:22" "$(seq 1 4000)"
put DOCS/LETTER.TXT "2000-01-01 00:00" $'Dear reader,\r\nall is well.\r\n'
put DOCS/BOOK.DOC "1999-07-04 12:30" "$(seq 1 20000)"
put GAMES/DOOM/DOOM.EXE "1995-12-01 22:05" "$(seq 1 90000)"
put GAMES/DOOM/SAVES/SLOT1.SAV "1996-02-29 13:13" "level 3"
(cd "$drive" && DOS_DRIVE_C="$drive" "$top/build/dirsnap")
cd "$drive"
echo "Demo drive C: is $drive; DIR_FILS.LST is ready: press C in the main menu to create a reference file."
DOS_DRIVE_C="$drive" exec "$top/build/sigward"
