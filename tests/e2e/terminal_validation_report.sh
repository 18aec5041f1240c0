#!/usr/bin/env bash
# A reference file made and a whole drive validated through a real terminal
# (tmux, 80x25): after the creation run, one file is edited, one deleted and
# one corrupted with its date and time put back; the validation writes a
# report file whose bytes are compared with the expected text.
# shellcheck source=tmux_terminal.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux_terminal.bash"
require_tmux

drive="$WORK/c"
mkdir -p "$drive/DOCS"
printf '@ECHO OFF\r\nPATH C:\\DOS\r\n' >"$drive/AUTOEXEC.BAT"
printf 'Read me first.\r\n' >"$drive/DOCS/README.TXT"
printf 'Chapter one.\r\n' >"$drive/DOCS/BOOK.DOC"
touch -d '1994-05-31 06:22:40' "$drive/DOCS/BOOK.DOC"

# The listing as the user's batch procedure writes it: name, extension, the
# size ending in column 25, the date and time from column 27.
file_line() { printf '%-8s %-3s%14s %s\r\n' "$1" "$2" "$(stat -c %s "$3")" "$4"; }
{
  printf 'Directory of C:\\\r\n'
  file_line AUTOEXEC BAT "$drive/AUTOEXEC.BAT" '05-30-94   9:00a'
  printf '\r\n'
  printf 'Directory of C:\\DOCS\r\n'
  file_line README TXT "$drive/DOCS/README.TXT" '05-31-94   6:00a'
  file_line BOOK DOC "$drive/DOCS/BOOK.DOC" '05-31-94   6:22a'
} >"$drive/DIR_FILS.LST"

start_sigward 80 25
wait_for "SIGNATUREWARDEN V2.3"

# Create VALID1.REF: C, B, the name prompt's "VALID" and 1.
send_keys c
wait_for "Begin creating"
send_keys b
wait_for "for the reference file >"
send_keys 1 Enter
wait_for "Press space bar for report"
send_keys Space
wait_for "Results of creating"
[[ $(screen_row 16) == " 0 File/s that are not exactly the same." ]] ||
  fail "the creation's summary"
send_keys k
wait_for "SIGNATUREWARDEN V2.3"
[[ -s "$drive/VALID1.REF" ]] || fail "no reference file"

# Edited, deleted, and corrupted with its date and time put back.
printf '@ECHO ON\r\nPATH C:\\DOS\r\n' >"$drive/AUTOEXEC.BAT"
rm "$drive/DOCS/README.TXT"
printf 'Chapter 0ne.\r\n' >"$drive/DOCS/BOOK.DOC"
touch -d '1994-05-31 06:22:10' "$drive/DOCS/BOOK.DOC"
printf 'an older report' >"$drive/REPORT.TXT"

# Validate: V (the new file is the reference), 5 for a report, 1, the name.
send_keys v
wait_for 'Select reference file, now "VALID1.REF"'
send_keys 5
wait_for "(no pausing) YES"
send_keys 1
wait_for "Path\\Filename >"
send_keys -l '\REPORT.TXT'
send_keys Enter
wait_for "Begin validating files"
send_keys b
wait_for "Press space bar for report"
[[ $(cat "$drive/REPORT.TXT") == "an older report" ]] || fail "the old report changed early"
[[ $(screen_row 4) == '"BOOK.DOC" Changed \DOCS' ]] || fail "the alerted file's result line"
# 8Ch: blinking light red on the alerted file's marker.
esc=$'\e'
screen_text -e | sed -n 5p | grep -qE "$esc\[(5m$esc\[91|91m$esc\[5|5;91|91;5)m Changed" ||
  fail "the alert's Changed does not blink in light red"
send_keys Space
wait_for "Report file was created"

expected="$WORK/expected.txt"
{
  printf '"AUTOEXEC.BAT" Changed \\ \r\n'
  printf '"README.TXT" Unfound \\DOCS \r\n'
  printf '"BOOK.DOC" CHANGED \\DOCS \r\n'
  printf '\r\n'
  printf ' Results of the Validation process: \r\n'
  printf ' \r\n'
  printf ' Files that were added after the list "DIR_FILS.LST" was created could not \r\n'
  printf ' be included in the validation. \r\n'
  printf ' \r\n'
  printf 'NOTE: If one or more directories are missing, there may be more missing files \r\n'
  printf ' \r\n \r\n'
  printf 'See "SIGWARD.DOC" for more information. \r\n'
  printf ' \r\n'
  printf ' 0 Read errors occurred. \r\n \r\n'
  printf ' 1 Missing file/s. \r\n \r\n'
  printf ' 0 Missing directories. \r\n \r\n'
  printf ' 2 File/s that are not exactly the same. \r\n'
  printf ' \r\n \r\n \r\n'
} >"$expected"
cmp "$expected" "$drive/REPORT.TXT" || {
  diff <(od -c "$expected") <(od -c "$drive/REPORT.TXT") | head -20
  fail "the report's bytes differ"
}
[[ ! -e "$drive/Z1Y2X3W4.TTT" ]] || fail "the probe file stayed"

# Back to the menu, which keeps YES; Esc to the main menu; X.
send_keys k
wait_for "(no pausing) YES"
send_keys Escape
wait_for "SIGNATUREWARDEN V2.3"
send_keys x
status=$(wait_for_exit)
[[ $status == 0 ]] || fail "exit code $status, not 0"
echo "PASS"
