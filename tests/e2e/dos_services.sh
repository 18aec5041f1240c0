#!/bin/bash
# The DOS machine's services on MS-DOS: SVCCHECK.COM calls every one of
# them in a headless DOSBox (memory blocks past 64 KB, files, search,
# drives, video, BIOS data, port, timer, a key through KEYDRIVE, setjmp
# and the run-time helpers) and lists each check. Skips when DOSBox or
# the DOS build is missing.
set -uo pipefail
here=.
[[ "$0" == */* ]] && here=${0%/*}
source "$here/../dos/dosbox_run.sh"
dos_require
if [[ ! -f "$DOS_BIN/SVCCHECK.COM" ]]; then
  echo "SKIP: no SVCCHECK.COM in $DOS_BIN"
  exit 0
fi

mkdir -p "$DOS_WORK/services/SUB"
dos_run services "SVCCHECK.COM hello" A || exit 1
if [[ ! -f "$RUN/SVCCHECK.TXT" ]]; then
  echo "FAIL SVCCHECK.COM wrote no SVCCHECK.TXT"
  cat "$RUN/RESULT.TXT"
  exit 1
fi
tr -d '\r' <"$RUN/SVCCHECK.TXT"
dos_expect "no check failed" 0 "$(grep -c '^FAILED' "$RUN/SVCCHECK.TXT")"
dos_expect "every check ran" yes "$( (($(grep -c '^ok' "$RUN/SVCCHECK.TXT") >= 55)) && echo yes || echo no)"
dos_expect "exit code: the failures" 0 "$(dos_result exit)"
dos_expect "DOS saw errorlevel" 0 "$(dos_errorlevel)"
dos_finish
