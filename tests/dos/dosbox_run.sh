# Helpers of the DOSBox end-to-end scripts (sourced by tests/e2e/dos_*.sh):
# find the DOS build, run a program under KEYDRIVE.COM in a headless DOSBox
# with scripted keys, and read the screens it recorded.
#
# A run happens in a fresh folder mounted as C:, on an emulated 386 (the
# least the programs need: DOSBox then refuses later instructions), from a
# generated dosbox.conf whose [autoexec] runs KEYDRIVE with the program, records
# whether DOS saw errorlevel 0 (ERRLVL.TXT) and leaves DOSBox. KEYDRIVE
# writes SCREENS.BIN (4096 bytes a key wait: 4000 bytes of the text page,
# then cursor column and row), LAST.BIN (the screen left at the end) and
# RESULT.TXT. dos_run puts everything in the one folder; dos_session keeps
# the program's drive apart from the DOS programs and KEYDRIVE's files.

# Sets DOS_BIN to the folder with the .COM files, or skips the whole script
# (exit 0) when DOSBox or the DOS build is missing.
dos_require() {
  if ! command -v dosbox >/dev/null; then
    echo "SKIP: dosbox is not installed (apt-get install dosbox)"
    exit 0
  fi
  local candidate
  for candidate in "${DOS_BUILD_DIR:-}" "${BUILD_DIR:-}/dos" "${SOURCE_DIR:-.}/build/dos"; do
    if [[ -n "$candidate" && -f "$candidate/SIGWARD.COM" && -f "$candidate/KEYDRIVE.COM" ]]; then
      DOS_BIN=$candidate
      break
    fi
  done
  if [[ -z "${DOS_BIN:-}" ]]; then
    echo "SKIP: no DOS build (scripts/build-dos.sh, or DOS_BUILD_DIR)"
    exit 0
  fi
  DOS_WORK=$(mktemp -d)
  trap 'rm -rf "$DOS_WORK"' EXIT
}

# The two bytes BIOS 16h/00h returns for a key: character code, scan code.
# Keys: a letter or digit, Enter, Esc, Space, Backspace, Tab, F1 to F10.
dos_key() {
  local key=$1 code scan row index
  case "$key" in
    Enter) code=13 scan=0x1C ;;
    Esc) code=27 scan=0x01 ;;
    Space) code=32 scan=0x39 ;;
    Backspace) code=8 scan=0x0E ;;
    Tab) code=9 scan=0x0F ;;
    F[1-9] | F10) code=0 scan=$((0x3A + ${key#F})) ;;
    [0-9]) code=$(printf %d "'$key") scan=$((key == 0 ? 0x0B : key + 1)) ;;
    [A-Za-z])
      code=$(printf %d "'$key")
      for row in "QWERTYUIOP:16" "ASDFGHJKL:30" "ZXCVBNM:44"; do
        local letters=${row%%:*} upper=${key^^}
        index=$(expr index "$letters" "$upper")
        if ((index > 0)); then scan=$((${row##*:} + index - 1)); fi
      done
      ;;
    *)
      echo "dos_key: unknown key $key" >&2
      return 1
      ;;
  esac
  printf "\\x$(printf %02x "$code")\\x$(printf %02x "$scan")"
}

# dos_config MACHINE: the settings every DOSBox run here shares, up to its
# [autoexec] section: a headless 386 with 16 MB and nothing but the screen.
dos_config() {
  cat <<CONF
[sdl]
output=surface
[dosbox]
machine=$1
memsize=16
[cpu]
core=normal
cputype=386
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=false
ems=false
umb=false
CONF
}

# dos_run NAME "PROGRAM.COM ARGUMENTS" KEY...: runs the program in a fresh
# C: (the folder $DOS_WORK/NAME, which the caller may fill beforehand) and
# sets RUN to that folder.
dos_run() {
  local name=$1 command=$2
  shift 2
  RUN=$DOS_WORK/$name
  mkdir -p "$RUN"
  cp "$DOS_BIN"/*.COM "$RUN"/
  : >"$RUN/KEYS.BIN"
  local key
  for key in "$@"; do dos_key "$key" >>"$RUN/KEYS.BIN"; done
  cat >"$DOS_WORK/$name.conf" <<CONF
$(dos_config svga_s3)
[autoexec]
mount c $RUN
c:
KEYDRIVE.COM $command
IF ERRORLEVEL 1 GOTO NONZERO
ECHO 0 > ERRLVL.TXT
GOTO DONE
:NONZERO
ECHO nonzero > ERRLVL.TXT
:DONE
exit
CONF
  # HOME: DOSBox writes its own settings file there on the first run.
  if ! HOME=$DOS_WORK SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 dosbox -conf "$DOS_WORK/$name.conf" -exit >"$DOS_WORK/$name.log" 2>&1; then
    echo "FAIL $name: dosbox did not finish"
    cat "$DOS_WORK/$name.log"
    return 1
  fi
  if [[ ! -f "$RUN/RESULT.TXT" ]]; then
    echo "FAIL $name: KEYDRIVE left no RESULT.TXT"
    cat "$DOS_WORK/$name.log"
    return 1
  fi
}

# The line of RESULT.TXT that starts with WORD, without the word (and CR).
dos_result() { sed -n "s/^$1 //p" "$RUN/RESULT.TXT" | tr -d "\\r"; }
# The errorlevel DOS saw: 0 or "nonzero".
dos_errorlevel() { tr -d '\r\n ' <"$RUN/ERRLVL.TXT"; }
# The number of screens recorded.
dos_screens() { echo $(($(stat -c %s "$RUN/SCREENS.BIN") / 4096)); }

# Hex bytes are written "xx " each, so texts compare and search by whole bytes.
# The hex of one byte in every two of a screen: PART 0 the characters, 1 the
# attributes, from ROW and COLUMN on for COUNT cells.
dos_cells_hex() {
  local screen=$1 part=$2 row=$3 column=$4 count=$5
  dd if="$RUN/SCREENS.BIN" bs=4096 skip="$screen" count=1 2>/dev/null | head -c 4000 |
    od -An -v -tx1 | tr -s ' \n' '\n' | sed '/^$/d' |
    awk -v part="$part" -v first=$((row * 80 + column)) -v count="$count" \
      'NR % 2 == (part == 0 ? 1 : 0) { cell = int((NR - 1) / 2); if (cell >= first && cell < first + count) printf "%s ", $1 }'
}
# The cursor of a screen as "row column".
dos_cursor() {
  dd if="$RUN/SCREENS.BIN" bs=1 skip=$(($1 * 4096 + 4000)) count=2 2>/dev/null |
    od -An -tu1 | awk '{ print $2, $1 }'
}
# The hex of a text (printf escapes allowed).
dos_hex() { printf "$1" | od -An -v -tx1 | tr -s ' \n' '\n' | sed '/^$/d' | awk '{ printf "%s ", $1 }'; }
# COUNT copies of a hex byte.
dos_repeat_hex() { local out="" i; for ((i = 0; i < $2; i++)); do out+="$1 "; done; echo "$out"; }

# Checks, each printing "ok" or "FAIL" and counting failures in DOS_FAILED.
DOS_FAILED=0
dos_expect() {
  local what=$1 expected=$2 actual=$3
  if [[ "$expected" == "$actual" ]]; then
    echo "ok   $what"
  else
    echo "FAIL $what: expected [$expected], got [$actual]"
    DOS_FAILED=$((DOS_FAILED + 1))
  fi
}
# dos_expect_text WHAT SCREEN ROW COLUMN TEXT [ATTRIBUTE]
dos_expect_text() {
  local what=$1 screen=$2 row=$3 column=$4 text=$5 attribute=${6:-}
  local hex length
  hex=$(dos_hex "$text")
  length=$((${#hex} / 3))
  dos_expect "$what" "$hex" "$(dos_cells_hex "$screen" 0 "$row" "$column" "$length")"
  if [[ -n "$attribute" ]]; then
    dos_expect "$what (attribute $attribute)" "$(dos_repeat_hex "${attribute,,}" "$length")" \
      "$(dos_cells_hex "$screen" 1 "$row" "$column" "$length")"
  fi
}
# dos_expect_anywhere WHAT SCREEN TEXT: the text on some row of the screen.
dos_expect_anywhere() {
  local what=$1 screen=$2 hex row found=no
  hex=$(dos_hex "$3")
  for ((row = 0; row < 25; row++)); do
    if [[ " $(dos_cells_hex "$screen" 0 "$row" 0 80)" == *" $hex"* ]]; then found=yes; fi
  done
  dos_expect "$what" yes "$found"
}
# Ends the script: non-zero when a check failed.
dos_finish() {
  if ((DOS_FAILED > 0)); then
    echo "$DOS_FAILED check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}

# dos_expect_stack WHAT PROGRAM.elf: the deepest stack of the run (KEYDRIVE's
# "stack low", at the key waits) used at most half the program's stack.
dos_expect_stack() {
  local what=$1 elf=$2
  if [[ ! -f "$elf" ]]; then
    echo "skip $what: no $elf"
    return
  fi
  local top bottom low used size
  top=$((16#$(nm "$elf" | awk '$3 == "__stack_top" { print $1 }')))
  bottom=$((16#$(nm "$elf" | awk '$3 == "__stack_bottom" { print $1 }')))
  low=$(dos_result "stack low")
  used=$((top - low))
  size=$((top - bottom))
  echo "     $what: $used of $size stack bytes used"
  dos_expect "$what within half the stack" yes "$( ((low > 0 && used <= size / 2)) && echo yes || echo no)"
}

# dos_session NAME DRIVE HARNESS "PROGRAM.COM ARGUMENTS" [KEYDRIVE OPTIONS]
# [DOSBOX MACHINE]: runs the program from DRIVE mounted as C: (its current
# directory), the DOS programs as D: and HARNESS (KEYS.BIN, and KEYDRIVE's
# output) as E:, so that C: holds only the program's own files. The screen
# is cleared first, as the headless machine's starts blank.
dos_session() {
  local name=$1 drive=$2 harness=$3 command=$4 options=${5:-} machine=${6:-svga_s3}
  local conf=$harness/dosbox.conf
  cat >"$conf" <<CONF
$(dos_config "$machine")
[autoexec]
mount d $DOS_BIN
mount e $harness
mount c $drive
c:
CLS
@D:\\KEYDRIVE.COM /FE:\\ $options D:\\$command
IF ERRORLEVEL 1 GOTO NONZERO
ECHO 0 > E:\\ERRLVL.TXT
GOTO DONE
:NONZERO
ECHO nonzero > E:\\ERRLVL.TXT
:DONE
exit
CONF
  mkdir -p "$harness/home"
  if ! HOME=$harness/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 dosbox -conf "$conf" -exit >"$harness/dosbox.log" 2>&1; then
    echo "FAIL $name: dosbox did not finish"
    return 1
  fi
  if [[ ! -f "$harness/RESULT.TXT" ]]; then
    echo "FAIL $name: KEYDRIVE left no RESULT.TXT"
    return 1
  fi
}
# dos_field HARNESS WORD: a line of HARNESS/RESULT.TXT without its word.
dos_field() { sed -n "s/^$2 //p" "$1/RESULT.TXT" | tr -d "\\r"; }
# dos_record FILE INDEX: the 4002 bytes of a recorded screen (cells, cursor).
dos_record() { dd if="$1" bs=4096 skip="$2" count=1 2>/dev/null | head -c 4002; }
# dos_screen_text FILE INDEX: the screen as 25 numbered lines of text (CP437
# bytes shown as they are), the attributes of each row in hex after it, and
# the cursor.
dos_screen_text() {
  dos_record "$1" "$2" | od -An -v -tu1 | tr -s ' \n' '\n' | sed '/^$/d' | awk '
    NR <= 4000 { r = int((NR - 1) / 160)
                 if (NR % 2) text[r] = text[r] sprintf("%c", $1 + 0); else attr[r] = attr[r] sprintf("%02x", $1) }
    NR == 4001 { column = $1 } NR == 4002 { row = $1 }
    END { for (r = 0; r < 25; r++) printf "%2d|%s\n  a%s\n", r, text[r], attr[r]; printf "cursor %d,%d\n", row, column }'
}
# dos_screen_diff EXPECTED ACTUAL INDEX: the lines that differ.
dos_screen_diff() { diff <(dos_screen_text "$1" "$3") <(dos_screen_text "$2" "$3") | head -20; }

# dos_batch DRIVE DIRECTORY COMMAND: runs a DOS command straight from
# [autoexec], in C:DIRECTORY with DRIVE mounted as C: and the DOS programs
# on the path (D:). A batch file needs "CALL X.BAT": without CALL it would
# not come back to the exit.
dos_batch() {
  local drive=$1 directory=$2 command=$3 conf
  conf=$(mktemp -p "$DOS_WORK" batch-XXXX.conf)
  cat >"$conf" <<CONF
[sdl]
output=surface
[dosbox]
memsize=16
[cpu]
cputype=386
cycles=max
[mixer]
nosound=true
[autoexec]
mount d $DOS_BIN
mount c $drive
path D:\\
c:
cd $directory
$command
exit
CONF
  HOME=$DOS_WORK SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 120 dosbox -conf "$conf" -exit >"$conf.log" 2>&1
}
