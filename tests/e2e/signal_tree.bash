# Shared by the signal checks: a big drive C: to work through for many
# seconds (sparse files, so that nothing fills the disk), its listing and a
# reference file whose records all differ (so that every file is listed),
# and the check that no file that was there before is lost or half-renamed.
# shellcheck source=tmux_terminal.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux_terminal.bash"
require_tmux

drive="$WORK/c"
mkdir -p "$drive/BIG"
{
  printf 'Directory of C:\\BIG\r\n'
  for i in $(seq 100 159); do
    truncate -s 48M "$drive/BIG/F$i.DAT"
    printf 'F%-7s DAT%14s 05-31-94   6:22a\r\n' "$i" 50331648
  done
} >"$drive/DIR_FILS.LST"
# The listing's lines with ten signature bytes that match no file.
sed 's/^\(.\{13\}\).\{10\}/\1XXXXXXXXXX/; /^Directory/s/XXXXXXXXXX//' "$drive/DIR_FILS.LST" \
  >"$drive/VALID1.REF"
printf 'an older report' >"$drive/REPORT.TXT"
(cd "$drive" && find . -type f ! -path './BIG/*' -exec md5sum {} + | sort -k2) >"$WORK/before.md5"

# The files that were there before are all there, unchanged; what a run may
# leave besides them is the report's probe file or the new reference file.
expect_nothing_lost() {
  local allowed=$1
  (cd "$drive" && find . -type f ! -path './BIG/*' -exec md5sum {} + | sort -k2) >"$WORK/after.md5"
  local gone
  gone=$(comm -23 "$WORK/before.md5" "$WORK/after.md5")
  [[ -z $gone ]] || fail "files lost or changed: $gone"
  local extra
  extra=$(comm -13 <(awk '{print $2}' "$WORK/before.md5") <(awk '{print $2}' "$WORK/after.md5") |
    grep -vxF "$allowed" || true)
  [[ -z $extra ]] || fail "files left besides $allowed: $extra"
}
