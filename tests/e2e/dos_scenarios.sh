#!/bin/bash
# The scenario suite on MS-DOS: every tests/scenarios/*.scn is played in the
# headless machine (build/scenario_replay, which also lays out its drive)
# and again in DOSBox under KEYDRIVE.COM; the screens at every key wait, the
# last screen, the way the program ended and the files on the drive must be
# the same. The DOSBox runs go in parallel. Skips when DOSBox or the DOS
# build is missing.
set -uo pipefail
here=.
[[ "$0" == */* ]] && here=${0%/*}
source "$here/../dos/dosbox_run.sh"
dos_require
replay=${BUILD_DIR:-${SOURCE_DIR:-.}/build}/scenario_replay
if [[ ! -x "$replay" ]]; then
  echo "SKIP: no $replay"
  exit 0
fi
scenarios=${SOURCE_DIR:-$here/../..}/tests/scenarios

# Harness files, not the program's: left out of the comparison of drives.
dos_compare_drives() {
  diff -r "$1/host" "$1/dos" >"$1/drive.diff" 2>&1
}

# play FILE [NAME HOST_BASE DOS_BASE]: plays one scenario in both machines
# (on drives that start as copies of the bases, if given) and compares;
# prints its verdict.
play() {
  local file=$1 name=${2:-} out bases=()
  [[ -n "$name" ]] || name=$(basename "$file" .scn)
  [[ -z "${3:-}" ]] || bases=(--bases "$3" "$4")
  out=$DOS_WORK/$name
  if ! "$replay" "${bases[@]}" "$file" "$out" 2>"$DOS_WORK/$name.replay.log"; then
    echo "FAIL $name: scenario_replay: $(cat "$DOS_WORK/$name.replay.log")"
    return
  fi
  if [[ -f "$out/host-only" ]]; then
    echo "skip $name: $(cat "$out/host-only")"
    return
  fi
  dos_session "$name" "$out/dos" "$out/harness" "$(cat "$out/command")" \
    "$(cat "$out/keydrive")" "$(cat "$out/machine")" || return
  local problems=()
  local expected_end
  expected_end=$(cat "$out/host.result")
  local end
  if [[ "$(dos_field "$out/harness" outcome)" == exited ]]; then
    end="exited $(dos_field "$out/harness" exit)"
  else
    end=waiting
  fi
  [[ "$end" == "$expected_end" ]] || problems+=("ended: $end, headless: $expected_end")
  if [[ "$end" == "exited 0" && "$(tr -d '\r\n ' <"$out/harness/ERRLVL.TXT")" != 0 ]]; then
    problems+=("DOS did not see errorlevel 0")
  fi
  [[ "$(dos_field "$out/harness" lost)" == 0 ]] || problems+=("KEYDRIVE lost screens")
  # The deepest stack at the key waits: at most half the program's stack.
  local elf program
  program=$(cut -d' ' -f1 <"$out/command")
  elf=$DOS_BIN/$(tr 'A-Z' 'a-z' <<<"${program%.COM}")_com.elf
  if [[ -f "$elf" && "$(dos_field "$out/harness" waits)" != 0 ]]; then
    local top bottom low
    top=$((16#$(nm "$elf" | awk '$3 == "__stack_top" { print $1 }')))
    bottom=$((16#$(nm "$elf" | awk '$3 == "__stack_bottom" { print $1 }')))
    low=$(dos_field "$out/harness" "stack low")
    ((low > 0 && top - low <= (top - bottom) / 2)) ||
      problems+=("stack: $((top - low)) of $((top - bottom)) bytes used")
  fi
  local host_count dos_count i
  host_count=$(($(stat -c %s "$out/host.screens") / 4096))
  dos_count=$(($(stat -c %s "$out/harness/SCREENS.BIN") / 4096))
  ((host_count == dos_count)) || problems+=("$dos_count screens, headless $host_count")
  for ((i = 0; i < host_count && i < dos_count; i++)); do
    if ! cmp -s <(dos_record "$out/host.screens" "$i") <(dos_record "$out/harness/SCREENS.BIN" "$i"); then
      problems+=("screen $i differs:"$'\n'"$(dos_screen_diff "$out/host.screens" "$out/harness/SCREENS.BIN" "$i")")
      break
    fi
  done
  if ! cmp -s <(dos_record "$out/host.last" 0) <(dos_record "$out/harness/LAST.BIN" 0); then
    problems+=("last screen differs:"$'\n'"$(dos_screen_diff "$out/host.last" "$out/harness/LAST.BIN" 0)")
  fi
  dos_compare_drives "$out" || problems+=("drives differ:"$'\n'"$(cat "$out/drive.diff")")
  if ((${#problems[@]} == 0)); then
    echo "ok   $name ($host_count screens)"
  else
    echo "FAIL $name"
    printf '     %s\n' "${problems[@]}"
  fi
}

export -f play dos_session dos_field dos_record dos_screen_diff dos_screen_text dos_compare_drives
export DOS_WORK DOS_BIN replay
results=$(ls "$scenarios"/*.scn | xargs -P "$(nproc)" -I{} bash -c 'play "$@"' _ {})
# The cross check: each build's VALID1.REF of the same drive (alike, as
# play compares the drives) validated with a report by the other build.
results+=$'\n'$(play "$scenarios/cross/create.scn" cross-create)
if [[ -d "$DOS_WORK/cross-create/dos" ]]; then
  results+=$'\n'$(play "$scenarios/cross/validate.scn" cross-validate \
    "$DOS_WORK/cross-create/dos" "$DOS_WORK/cross-create/host")
  for build in host dos; do
    if ! grep -aq '^ 0 File/s that are not exactly the same' "$DOS_WORK/cross-validate/$build/REPORT.TXT"; then
      results+=$'\n'"FAIL cross-validate: the $build build's report is not clean"
    fi
  done
fi
echo "$results"
count=$(grep -c '^ok' <<<"$results")
failed=$(grep -c '^FAIL' <<<"$results")
echo "$count scenario(s) alike in DOSBox, $failed different"
((failed == 0))
