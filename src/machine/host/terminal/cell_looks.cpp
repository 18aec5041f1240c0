// DOS attributes and code page 437 bytes in terminal terms.
#include "machine/host/terminal/cell_looks.h"

#include "machine/host/terminal/cp437.h"

namespace host::terminal {
namespace {

// DOS orders its colours black, blue, green, cyan, red, magenta, brown,
// light grey; terminals swap blue with red and cyan with brown (yellow).
constexpr int kTerminalColourOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;

}  // namespace

TextStyle StyleOfAttribute(uint8_t attribute, ColourDepth colours) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool bright = (foreground & kBright) != 0;
  TextStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (colours) {
    case ColourDepth::Sixteen:
      style.foreground = kTerminalColourOfDos[foreground & 7] + (bright ? kBright : 0);
      style.background = kTerminalColourOfDos[background];
      break;
    case ColourDepth::Eight:
      style.foreground = kTerminalColourOfDos[foreground & 7];
      style.background = kTerminalColourOfDos[background];
      style.bold = bright;
      break;
    case ColourDepth::None:
      style.bold = bright;
      style.reverse = background != 0;
      break;
  }
  return style;
}

char32_t GlyphOf(uint8_t character, const TerminalTraits& traits) {
  return traits.utf8 ? kCp437Glyphs[character] : static_cast<char32_t>(kCp437LookAlikes[character]);
}

}  // namespace host::terminal
