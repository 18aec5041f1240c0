// The PC text screen of the host machine: 80x25 cells of character and
// attribute, the BIOS cursor on page 0 and the console's teletype output.
// Display back ends (the terminal presenter, the headless recorder) only read
// it; the machine services write it.
#pragma once

#include <array>
#include <cstdint>

namespace host {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

struct PcScreen {
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  uint8_t cursor_row = 0;  // BIOS cursor; row 25 and below is off screen
  uint8_t cursor_column = 0;
  uint8_t video_mode = 3;

  bool CursorVisible() const { return cursor_row < kRows && cursor_column < kColumns; }

  // BIOS 10h/00h: every cell blank in attribute 07h, cursor home.
  void SetMode(uint8_t mode);
  // BIOS 10h/06h with 0 lines: the window filled with blanks.
  void ClearWindow(uint8_t attribute, int top, int left, int bottom, int right);
  // DOS 02h teletype: CR, LF (scrolling on the last row), BS, and characters
  // written at the cursor in the attribute already there. Returns true for
  // the bell character (07h), which the caller sounds.
  bool Teletype(uint8_t character);
  // Scrolls rows 1 to 24 up by one; the new bottom row is blank in 07h.
  void ScrollUp();
};

}  // namespace host
