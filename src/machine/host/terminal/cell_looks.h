// How a PC screen cell looks on a terminal: its glyph and its style (colours,
// brightness, blink) for what the terminal offers. The curses presenter and
// the exit printout both draw through these, so the two always agree.
#pragma once

#include <cstdint>

namespace host::terminal {

enum class ColourDepth : uint8_t { None, Eight, Sixteen };

// What the terminal offers for showing the PC screen.
struct TerminalTraits {
  bool utf8 = false;  // glyphs as Unicode; otherwise as ASCII look-alikes
  ColourDepth colours = ColourDepth::None;
};

// A cell's style in terminal terms. Colours are numbered as curses and ANSI
// SGR number them: black, red, green, yellow, blue, magenta, cyan, white,
// then the bright ones.
struct TextStyle {
  int foreground = -1;   // 0 to 15 (0 to 7 with 8 colours); -1 without colours
  int background = -1;   // 0 to 7; -1 without colours
  bool bold = false;     // stands in for a bright foreground beyond 8 colours
  bool reverse = false;  // stands in for a background without colours
  bool blink = false;    // attribute bit 7
  bool operator==(const TextStyle&) const = default;
};

// A DOS attribute byte (background in the high half, foreground in the low
// half, bit 7 blink) in terms of `colours`.
TextStyle StyleOfAttribute(uint8_t attribute, ColourDepth colours);

// The glyph a screen byte is drawn with.
char32_t GlyphOf(uint8_t character, const TerminalTraits& traits);

}  // namespace host::terminal
