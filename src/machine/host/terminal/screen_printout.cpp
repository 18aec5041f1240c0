// The last screen as terminal text with SGR sequences.
#include "machine/host/terminal/screen_printout.h"

#include <cstdint>

namespace host::terminal {
namespace {

// Appends to a RowText; the capacity is never reached for 80 cells.
class RowWriter {
 public:
  explicit RowWriter(RowText* text) : text_(*text) {}
  size_t length() const { return length_; }

  void Put(char byte) {
    if (length_ < text_.size()) text_[length_++] = byte;
  }
  void Put(const char* bytes) {
    while (*bytes != 0) Put(*bytes++);
  }
  void PutNumber(int number) {
    if (number >= 10) PutNumber(number / 10);
    Put(static_cast<char>('0' + number % 10));
  }
  void PutUtf8(char32_t code_point) {
    if (code_point < 0x80) {
      Put(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
      Put(static_cast<char>(0xC0 | (code_point >> 6)));
      Put(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {  // every code page 437 glyph lies in the first plane
      Put(static_cast<char>(0xE0 | (code_point >> 12)));
      Put(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
      Put(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
  }
  // One self-contained SGR sequence: a reset, then the style.
  void PutStyle(const TextStyle& style) {
    Put("\x1b[0");
    if (style.bold) Put(";1");
    if (style.blink) Put(";5");
    if (style.reverse) Put(";7");
    if (style.foreground >= 8) {
      Put(";9");
      PutNumber(style.foreground - 8);
    } else if (style.foreground >= 0) {
      Put(";3");
      PutNumber(style.foreground);
    }
    if (style.background >= 0) {
      Put(";4");
      PutNumber(style.background);
    }
    Put('m');
  }

 private:
  RowText& text_;
  size_t length_ = 0;
};

// Nothing shows in a blank character on a black background.
bool IsBlank(const Cell& cell) {
  const bool blank_character =
      cell.character == 0x00 || cell.character == 0x20 || cell.character == 0xFF;
  return blank_character && (cell.attribute & 0x70) == 0;
}

// The number of cells of `row` up to its last one that is not blank.
int VisibleLength(const PcScreen& screen, int row) {
  int length = kColumns;
  while (length > 0 && IsBlank(screen.cells[row][length - 1])) --length;
  return length;
}

}  // namespace

int LastPrintedRow(const PcScreen& screen) {
  int last = kRows - 1;
  while (last > 0 && VisibleLength(screen, last) == 0) --last;
  if (screen.CursorVisible() && screen.cursor_row > last) last = screen.cursor_row;
  return last;
}

size_t FormatRow(const PcScreen& screen, int row, const TerminalTraits& traits, RowText* text) {
  RowWriter writer(text);
  const TextStyle plain;  // the terminal's own colours
  TextStyle current = plain;
  const int length = VisibleLength(screen, row);
  for (int column = 0; column < length; ++column) {
    const Cell& cell = screen.cells[row][column];
    const TextStyle style = StyleOfAttribute(cell.attribute, traits.colours);
    if (style != current) writer.PutStyle(style);
    current = style;
    writer.PutUtf8(GlyphOf(cell.character, traits));
  }
  if (current != plain) writer.Put("\x1b[0m");
  writer.Put('\n');
  return writer.length();
}

}  // namespace host::terminal
