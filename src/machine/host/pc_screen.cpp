/*
 * Mode setting, window clearing and teletype output all change the cell grid and cursor in place.
 * Teletype works on a clamped copy of the cursor, scrolls where a line would leave the last row,
 * and stores the copy at the end.
 */
#include "machine/host/pc_screen.h"

namespace host {

void PcScreen::SetMode(uint8_t mode) {
  video_mode = mode;
  ClearWindow(0x07, 0, 0, kRows - 1, kColumns - 1);
  cursor_row = 0;
  cursor_column = 0;
}

void PcScreen::ClearWindow(uint8_t attribute, int top, int left, int bottom, int right) {
  // Only the bottom and right edges are clamped; top and left must not be negative.
  if (bottom >= kRows) bottom = kRows - 1;
  if (right >= kColumns) right = kColumns - 1;
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) cells[row][column] = Cell{' ', attribute};
}

void PcScreen::ScrollUp() {
  // Going downwards, each row is copied before it is overwritten.
  for (int row = 1; row < kRows; ++row) cells[row - 1] = cells[row];
  for (Cell& cell : cells[kRows - 1]) cell = Cell{' ', 0x07};
}

bool PcScreen::Teletype(uint8_t character) {
  // A parked cursor (row 25) acts like the last row, as the BIOS clamps it.
  int row = cursor_row < kRows ? cursor_row : kRows - 1;
  int column = cursor_column < kColumns ? cursor_column : kColumns - 1;
  switch (character) {
    case 0x07:
      // Returning here skips the store below, so a parked cursor stays parked.
      return true;
    case 0x0D:
      column = 0;
      break;
    case 0x0A:
      if (row == kRows - 1)
        ScrollUp();
      else
        ++row;
      break;
    case 0x08:
      if (column > 0) --column;
      break;
    default:
      cells[row][column].character = character;
      // Column 79 wraps at once: a character at row 24, column 79 scrolls and leaves the cursor at
      // row 24, column 0.
      if (++column == kColumns) {
        column = 0;
        if (row == kRows - 1)
          ScrollUp();
        else
          ++row;
      }
      break;
  }
  cursor_row = static_cast<uint8_t>(row);
  cursor_column = static_cast<uint8_t>(column);
  return false;
}

}  // namespace host
