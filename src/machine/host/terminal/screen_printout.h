// The program's last screen left in the terminal's scrolling text when it
// ends, as DOS leaves its screen behind: the rows from the top down to the
// cursor's row or the last row with anything on it, in their glyphs and
// colours, so that the shell prompt follows below. Built without heap or
// stdio, so that a signal handler may print it too.
#pragma once

#include <array>
#include <cstddef>

#include "machine/host/pc_screen.h"
#include "machine/host/terminal/cell_looks.h"

namespace host::terminal {

// Rows 0 to this one are printed: the cursor's row (when the cursor is on
// the screen) or the last row with anything visible, whichever is lower.
int LastPrintedRow(const PcScreen& screen);

// Room for a row of 80 cells, each with its own SGR sequence and glyph.
constexpr size_t kRowTextCapacity = 2048;
using RowText = std::array<char, kRowTextCapacity>;

// Row `row` as terminal text: glyphs in UTF-8 (or their look-alikes), an SGR
// sequence wherever the style changes, the blank cells at its end left out,
// then a reset and a new line. Returns the number of bytes in `text`.
size_t FormatRow(const PcScreen& screen, int row, const TerminalTraits& traits, RowText* text);

}  // namespace host::terminal
