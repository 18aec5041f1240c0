#!/bin/bash
# SIGWARD.COM and CMDMEND.COM on MS-DOS: each runs in a headless DOSBox
# under the test driver KEYDRIVE.COM, which types the keys and records the
# screen at every key wait. Skips when DOSBox or the DOS build is missing.
set -uo pipefail
here=.
[[ "$0" == */* ]] && here=${0%/*}
source "$here/../dos/dosbox_run.sh"
dos_require

# The main menu, T toggles the setting, X exits.
dos_run menu "SIGWARD.COM" T X || exit 1
dos_expect "menu: exited by itself" exited "$(dos_result outcome)"
dos_expect "menu: exit code" 0 "$(dos_result exit)"
dos_expect "menu: DOS saw errorlevel" 0 "$(dos_errorlevel)"
dos_expect "menu: one screen at each key" 2 "$(dos_screens)"
dos_expect_text "menu: title box" 0 1 25 ' \xb3  SIGNATUREWARDEN V2.3  \xb3 ' 1E
dos_expect_text "menu: top border" 0 0 26 '\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf' 1E
dos_expect_text "menu: exit line" 0 21 20 'eXit  V2.30002'
dos_expect_text "menu: setting off" 0 16 74 'NO' 0F
dos_expect "menu: cursor parked" "25 0" "$(dos_cursor 0)"
dos_expect_text "menu: T turns the setting on" 1 16 74 'YES' 0F
dos_expect_stack "menu: stack" "$DOS_BIN/sigward_com.elf"

# The read-me screen and back; letters in lower case work too.
dos_run readme "SIGWARD.COM" r Space x || exit 1
dos_expect "read-me: exit code" 0 "$(dos_result exit)"
dos_expect "read-me: screens" 3 "$(dos_screens)"
dos_expect_anywhere "read-me: its heading" 1 ' ATTENTION WINDOWS USERS: '
dos_expect_anywhere "read-me: the key prompt" 1 ' Press any key '
dos_expect_text "read-me: back at the main menu" 2 1 25 ' \xb3  SIGNATUREWARDEN V2.3  \xb3 ' 1E
dos_expect_stack "read-me: stack" "$DOS_BIN/sigward_com.elf"

# Keys the main menu does not know are read and ignored.
dos_run ignored "SIGWARD.COM" Q F1 5 X || exit 1
dos_expect "ignored keys: exit code" 0 "$(dos_result exit)"
dos_expect "ignored keys: a wait for each" 4 "$(dos_screens)"
dos_expect_text "ignored keys: still the main menu" 3 16 74 'NO' 0F

# A file name on the command line: the quick proofread, then the exit.
mkdir -p "$DOS_WORK/quick" && printf 'SIGWARD\r\n' >"$DOS_WORK/quick/SAMPLE.TXT"
dos_run quick "SIGWARD.COM sample.txt" Esc || exit 1
dos_expect "quick proofread: exited by itself" exited "$(dos_result outcome)"
dos_expect "quick proofread: exit code" 0 "$(dos_result exit)"

# CMDMEND starts and ends (Esc leaves it at its first key).
dos_run cmdmend "CMDMEND.COM" Esc || exit 1
dos_expect "cmdmend: exited by itself" exited "$(dos_result outcome)"
dos_expect "cmdmend: exit code" 0 "$(dos_result exit)"
dos_expect "cmdmend: DOS saw errorlevel" 0 "$(dos_errorlevel)"

dos_finish
