// Code page 437, the PC's character set, on a terminal: the glyph of every
// byte as a Unicode code point, ASCII look-alikes for terminals that cannot
// show Unicode, and the way back for characters typed on the terminal.
#pragma once

#include <array>
#include <cstdint>

namespace host::terminal {

// The glyph of each byte, control codes included (00h is a blank), so that no
// screen byte ever reaches the terminal as a control character.
extern const std::array<char32_t, 256> kCp437Glyphs;

// The nearest printable ASCII character (20h to 7Eh) to each byte's glyph:
// box drawing as + - | =, shades and blocks as #, accented letters bare.
extern const std::array<char, 256> kCp437LookAlikes;

// The byte whose glyph is `code_point`, for a character typed on the
// terminal (80h and above). Returns false when code page 437 has no such
// character.
bool Cp437OfCodePoint(char32_t code_point, uint8_t* byte);

}  // namespace host::terminal
