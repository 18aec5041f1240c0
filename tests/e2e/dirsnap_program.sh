#!/usr/bin/env bash
# DIRSNAP as a user runs it: the drive mapping from the environment, the
# listing in the working directory, what the host cannot list on standard
# error with a count, the summary on standard output, and the exit codes.
set -euo pipefail
DIRSNAP="${BUILD_DIR:?}/dirsnap"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$WORK/c/DOS" "$WORK/c/Program Files" "$WORK/d/DATA"
printf 'abc' >"$WORK/c/DOS/EDIT.COM"
printf 'x' >"$WORK/c/Program Files/APP.EXE"
printf 'd' >"$WORK/d/DATA/D.TXT"
ln -s .. "$WORK/c/DOS/BACK"
touch -d '1994-05-31 06:22' "$WORK/c/DOS/EDIT.COM"

# run DIR ARGS...: runs DIRSNAP in DIR; sets status, out and err.
run() {
  local dir=$1
  shift
  set +e
  (cd "$dir" && DOS_DRIVE_C="$WORK/c" DOS_DRIVE_D="$WORK/d" "$DIRSNAP" "$@" \
    >"$WORK/out.txt" 2>"$WORK/err.txt")
  status=$?
  set -e
  out=$(tr -d '\r' <"$WORK/out.txt")
  err=$(tr -d '\r' <"$WORK/err.txt")
}

run "$WORK/c/DOS"
[[ $status == 0 ]] || fail "dirsnap: exit code $status; $err"
listing="$WORK/c/DOS/DIR_FILS.LST"
[[ -f $listing ]] || fail "no DIR_FILS.LST in the working directory"
grep -q $'^Directory of C:\\\\DOS\r$' "$listing" || fail "no directory line for C:\\DOS"
grep -q $'^EDIT     COM             3 05-31-94   6:22a\r$' "$listing" ||
  fail "EDIT.COM's line: $(grep EDIT "$listing" | cat -A)"
grep -q $'^BACK         <DIR>' "$listing" || fail "the link's entry is not listed"
! grep -q 'Directory of C:\\DOS\\BACK' "$listing" || fail "the link back was entered"
! grep -q 'DIR_FILS' "$listing" || fail "the listing lists itself"
[[ $out == "DIR_FILS.LST written: 2 dir(s), 1 file(s)" ]] || fail "summary: $out"
expected="dirsnap: folder without a DOS 8.3 name, not listed with its contents: $WORK/c/Program Files
dirsnap: a link back to a parent folder, not entered: C:\\DOS\\BACK
dirsnap: 2 host entries left out of the listing"
[[ $err == "$expected" ]] || fail "standard error: $err"

run "$WORK/c" D:
[[ $status == 0 ]] || fail "dirsnap D:: exit code $status; $err"
grep -q $'^Directory of D:\\\\DATA\r$' "$WORK/c/DIR_FILS.LST" || fail "no D:\\DATA in the D: listing"
[[ -z $err ]] || fail "dirsnap D:: standard error: $err"

run "$WORK/c" Q:
[[ $status == 1 && $err == "dirsnap: drive Q: does not exist" ]] ||
  fail "dirsnap Q:: exit code $status; $err"

# A folder in the listing's place: it cannot be created.
mkdir "$WORK/d/DIR_FILS.LST"
run "$WORK/d"
[[ $status == 2 && $err == "dirsnap: cannot create DIR_FILS.LST" ]] ||
  fail "unwritable listing: exit code $status; $err"
echo "dirsnap program checks passed"

# On a terminal a progress line follows the walk on standard error, and is
# taken back at the end; without one there is none.
mkdir -p "$WORK/c/TREE"
for i in $(seq 1 40); do mkdir -p "$WORK/c/TREE/D$i/SUB"; done
(cd "$WORK/c" && DOS_DRIVE_C="$WORK/c" script -qec "$DIRSNAP" /dev/null >"$WORK/tty.txt")
grep -q 'dirsnap: [0-9]* directories, now C:' "$WORK/tty.txt" || fail "no progress line on a terminal"
run "$WORK/c"
[[ $err != *"directories, now"* ]] || fail "a progress line without a terminal"
