/*
 * Reads BIOS keys through one filter, ReadKeyIn, whose mode decides what is echoed and which keys
 * are dropped. ReadLine builds on it: the filter draws the echo and the erasing blank, while
 * ReadLine keeps State.InputLine and its length in step with the screen. FileNamePrompt turns a
 * cancelled line into a return to the main loop.
 */
#include "console/keyboard.h"

#include "console/writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "shell/recovery.h"

namespace console {
namespace {

enum class ReadMode : uint8_t { Plain, Menu, Line };

Key ReadKeyIn(ReadMode mode) {
  Key key;
  machine::ReadKey(&key.character, &key.scan);
  if (key.character == 0x00) return key;  // an extended key: Ignored
  if (key.character == 0x1B) {
    key.outcome = KeyOutcome::Escape;
    return key;
  }
  // Tab, F1 to F10 and the whole numeric keypad type nothing.
  if (key.scan == ScanTab || (key.scan >= 0x3B && key.scan <= 0x53)) return key;
  if (key.scan == ScanBackspace) {
    if (mode == ReadMode::Menu) return key;
    // On an empty edited line there is nothing to erase, so the prompt to the left survives. The
    // outcome stays Ignored either way, and ReadLine shortens the line itself.
    if (!(State.Run.LineEditActive && State.Run.InputLength == 0)) {
      WriteScript(SCREEN_SCRIPT(R"~([LEFT] " " [LEFT] [STAY])~"));
      key.character = 0x08;
    }
    return key;
  }
  // A full line (159 characters and room for the NUL) takes nothing but
  // Enter; a further character rings the bell and is neither echoed nor kept.
  if (mode == ReadMode::Line && key.character != 0x0D &&
      State.Run.InputLength >= sizeof State.InputLine - 1) {
    Beep();
    return key;
  }
  key.outcome = KeyOutcome::Accepted;
  if (mode != ReadMode::Menu) WriteCharacter(key.character);
  return key;
}

}  // namespace

uint8_t UpperCase(uint8_t byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<uint8_t>(byte - 0x20) : byte;
}

Key ReadKey() { return ReadKeyIn(ReadMode::Plain); }

Key ReadMenuKey() {
  State.MenuKeyMode = true;
  Key key = ReadKeyIn(ReadMode::Menu);
  State.MenuKeyMode = false;
  if (key.outcome == KeyOutcome::Accepted) key.character = UpperCase(key.character);
  return key;
}

LineOutcome ReadLine() {
  State.Run.InputLength = 0;
  if (State.Run.CreateRun == CreateMenu) {
    // The letters of the search mask up to its first "D" are typed ahead.
    static const char kMask[] = "VALID*.REF";
    // These letters count as typed: InputLength is 5 when the loop stops at the D, so Enter
    // accepts them as they are and Backspace can remove them.
    for (const char* p = kMask;; ++p) {
      WriteCharacter(static_cast<uint8_t>(*p));
      State.InputLine[State.Run.InputLength++] = static_cast<uint8_t>(*p);
      if (*p == 'D') break;
    }
  }
  for (;;) {
    State.Run.LineEditActive = true;
    Key key = ReadKeyIn(ReadMode::Line);
    if (key.outcome == KeyOutcome::Escape) {
      State.Run.LineEditActive = false;
      return LineOutcome::Cancelled;
    }
    if (key.outcome == KeyOutcome::Ignored) {
      if (key.scan == ScanBackspace && State.Run.InputLength > 0) --State.Run.InputLength;
      continue;
    }
    if (key.character == 0x0D && State.Run.InputLength == 0) {
      State.Run.LineEditActive = false;
      return LineOutcome::Cancelled;
    }
    if (key.character == 0x0D) {
      // The NUL is counted too: a typed DIR leaves InputLength at 4. It fits, since the filter
      // accepts no further character once the length is one below the buffer size.
      State.InputLine[State.Run.InputLength++] = 0;
      State.Run.LineEditActive = false;
      return LineOutcome::Entered;
    }
    State.InputLine[State.Run.InputLength++] = key.character;
  }
}

Key PressAnyKey() {
  WriteScript(SCREEN_SCRIPT(R"~([A=87] " PRESS ANY KEY" [A=07])~"));
  return ReadKey();
}

void Pause() {
  uint16_t start = machine::TimerTicks();
  // The 16-bit subtraction holds across a wrap of the counter: from 65530 to 4 is 10 ticks.
  while (static_cast<uint16_t>(machine::TimerTicks() - start) < 10) {
  }
}

void FileNamePrompt() {
  WriteScript(SCREEN_SCRIPT(R"~([A=0A] [NL] "Filename > " [A=0F] [STAY])~"));
  if (ReadLine() == LineOutcome::Cancelled) {
    State.Run.ValidateRun = ValidateOff;
    ReenterMainLoop();
  }
}

}  // namespace console
