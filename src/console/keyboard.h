// Keyboard and line input: keys from the BIOS, filtered, echoed, and typed
// lines collected into InputLine.
#pragma once

#include <cstdint>

namespace console {

enum class KeyOutcome : uint8_t { Escape, Ignored, Accepted };
enum class LineOutcome : uint8_t { Entered, Cancelled };

struct Key {
  uint8_t character = 0;
  uint8_t scan = 0;
  KeyOutcome outcome = KeyOutcome::Ignored;
};

// BIOS scan codes the programs act on.
enum : uint8_t {
  ScanEscape = 0x01,
  ScanBackspace = 0x0E,
  ScanTab = 0x0F,
  ScanEnter = 0x1C,
  ScanUp = 0x48,
  ScanPageUp = 0x49,
  ScanDown = 0x50,
  ScanPageDown = 0x51,
};

// a to z become A to Z; every other byte is unchanged.
uint8_t UpperCase(uint8_t byte);
// One key in plain mode: typed characters are echoed, Backspace blanks the
// cell left of the cursor.
Key ReadKey();
// One key in menu mode: no echo; Accepted letters come back upper-cased.
Key ReadMenuKey();
// The line editor. `Entered` leaves the typed bytes and a NUL in
// InputLine; Esc, or Enter on an empty line, is `Cancelled`.
LineOutcome ReadLine();
// " PRESS ANY KEY" blinking, then one plain key.
Key PressAnyKey();
// About 0.55 seconds: 10 timer ticks.
void Pause();
// "Filename > " and a line. Returns only on `Entered`; on `Cancelled` the
// validation run being set up is given up and the main loop re-entered.
void FileNamePrompt();

}  // namespace console
