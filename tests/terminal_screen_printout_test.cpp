// The last screen as terminal text: which rows, and each row's glyphs and SGR
// colours.
#include <gtest/gtest.h>

#include <string>

#include "machine/host/terminal/screen_printout.h"

namespace host::terminal {
namespace {

// Writes one cell per byte, all with the same attribute. The bytes are code page 437, not UTF-8.
// Nothing checks the row's end, so column plus length must not pass kColumns.
void Put(PcScreen* screen, int row, int column, const std::string& bytes, uint8_t attribute) {
  for (unsigned char byte : bytes) screen->cells[row][column++] = {byte, attribute};
}

// With the cursor out of play, only a screen's visible cells decide its last printed row, unless a
// test moves the cursor back.
PcScreen BlankScreen() {
  PcScreen screen;
  screen.cursor_row = kRows;  // off the screen
  return screen;
}

// The lower of the cursor and the last visible row wins: text on row 3 gives 24 with the cursor on
// 24, but 3 with it on 1. A screen with neither still gives row 0.
TEST(TerminalScreenPrintoutTest, PrintsDownToTheCursorOrTheLastVisibleRow) {
  struct Case {
    const char* name;
    PcScreen screen;
    int last_row;
  };
  PcScreen text_above_cursor = BlankScreen();
  Put(&text_above_cursor, 3, 0, "x", 0x07);
  text_above_cursor.cursor_row = 24;
  PcScreen cursor_above_text = text_above_cursor;
  cursor_above_text.cursor_row = 1;
  PcScreen hidden_cursor = text_above_cursor;
  hidden_cursor.cursor_row = 25;
  PcScreen coloured_blank = BlankScreen();
  Put(&coloured_blank, 7, 40, " ", 0x10);
  PcScreen black_blanks = BlankScreen();
  // The explicit length keeps the leading NUL, at which a plain C string would end. The yellow
  // foreground of 0x0E must not make these blanks count.
  Put(&black_blanks, 7, 40, std::string("\x00 \xff", 3), 0x0E);
  const Case kCases[] = {
      {"blank, cursor hidden", BlankScreen(), 0},
      {"text above the cursor", text_above_cursor, 24},
      {"cursor above the text", cursor_above_text, 3},
      {"cursor hidden", hidden_cursor, 3},
      {"a blank on blue shows", coloured_blank, 7},
      {"blanks on black do not", black_blanks, 0},
  };
  for (const Case& test : kCases)
    EXPECT_EQ(LastPrintedRow(test.screen), test.last_row) << test.name;
}

// A style is written only where it changes, starting from a reset, and trailing blanks are
// dropped. Attribute 0x1E becomes 93 (bright yellow) with 16 colours, bold plus 33 with 8, and
// bold reverse with none.
TEST(TerminalScreenPrintoutTest, FormatsARowInGlyphsAndColours) {
  struct Case {
    const char* name;
    TerminalTraits traits;
    std::string text;
  };
  // Row 1: three blanks, then "│X " in yellow on blue, then a blinking
  // light red ☺ on black, then blanks to the end.
  PcScreen screen = BlankScreen();
  Put(&screen, 1, 3, "\xb3X ", 0x1E);
  Put(&screen, 1, 6, "\x01", 0x8C);
  const Case kCases[] = {
      {"16 colours",
       {true, ColourDepth::Sixteen},
       "\x1b[0;37;40m   \x1b[0;93;44m│X \x1b[0;5;91;40m☺\x1b[0m\n"},
      {"8 colours",
       {true, ColourDepth::Eight},
       "\x1b[0;37;40m   \x1b[0;1;33;44m│X \x1b[0;1;5;31;40m☺\x1b[0m\n"},
      {"no colours, ASCII", {false, ColourDepth::None}, "   \x1b[0;1;7m|X \x1b[0;1;5mo\x1b[0m\n"},
  };
  RowText text;
  for (const Case& test : kCases) {
    const size_t length = FormatRow(screen, 1, test.traits, &text);
    EXPECT_EQ(std::string(text.data(), length), test.text) << test.name;
  }
  // An untouched row needs no colour sequence, not even a reset.
  const size_t blank_length = FormatRow(screen, 0, {true, ColourDepth::Sixteen}, &text);
  EXPECT_EQ(std::string(text.data(), blank_length), "\n");
}

// 0xF7 and 0xFF differ only in the intensity bit, which is enough to force a new sequence in each
// cell: 12 bytes of style and 3 of glyph.
TEST(TerminalScreenPrintoutTest, AFullRowOfWideStylesFitsTheRowText) {
  PcScreen screen = BlankScreen();
  for (int column = 0; column < kColumns; ++column)  // every cell a new style and a 3-byte glyph
    screen.cells[0][column] = {0xDB, static_cast<uint8_t>(column % 2 != 0 ? 0xFF : 0xF7)};
  RowText text;
  const size_t length = FormatRow(screen, 0, {true, ColourDepth::Sixteen}, &text);
  // Must hold before the tail is read; the closing reset then shows that the row was not cut
  // short.
  ASSERT_LT(length, kRowTextCapacity);
  EXPECT_EQ(std::string(text.data() + length - 5, 5), "\x1b[0m\n");
}

}  // namespace
}  // namespace host::terminal
