// Code page 437 on the terminal: every byte a printable glyph, look-alikes in
// plain ASCII, and typed characters back to their bytes.
#include <gtest/gtest.h>

#include "machine/host/terminal/cp437.h"

namespace host::terminal {
namespace {

TEST(TerminalCp437Test, NoByteReachesTheTerminalAsAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = kCp437Glyphs[byte];
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph <= 0x9F))
        << "byte " << byte;
    const char look_alike = kCp437LookAlikes[byte];
    EXPECT_TRUE(look_alike >= 0x20 && look_alike <= 0x7E) << "byte " << byte;
  }
}

TEST(TerminalCp437Test, AsciiIsDrawnAsItself) {
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    EXPECT_EQ(kCp437Glyphs[byte], static_cast<char32_t>(byte));
    EXPECT_EQ(kCp437LookAlikes[byte], static_cast<char>(byte));
  }
}

// Samples from each part of the table catch a row shifted out of place.
TEST(TerminalCp437Test, GlyphsAndLookAlikesOfSampleBytes) {
  struct Sample {
    uint8_t byte;
    char32_t glyph;
    char look_alike;
  };
  const Sample kSamples[] = {
      {0x00, U' ', ' '}, {0x01, U'☺', 'o'}, {0x18, U'↑', '^'},      {0x1F, U'▼', 'v'},
      {0x7F, U'⌂', '^'}, {0x82, U'é', 'e'}, {0x9F, U'ƒ', 'f'},      {0xB0, U'░', '#'},
      {0xB3, U'│', '|'}, {0xBF, U'┐', '+'}, {0xC0, U'└', '+'},      {0xC4, U'─', '-'},
      {0xCD, U'═', '='}, {0xD9, U'┘', '+'}, {0xDA, U'┌', '+'},      {0xDB, U'█', '#'},
      {0xE1, U'ß', 'B'}, {0xFE, U'■', '#'}, {0xFF, U'\u00A0', ' '},
  };
  for (const Sample& sample : kSamples) {
    EXPECT_EQ(kCp437Glyphs[sample.byte], sample.glyph) << "byte " << int{sample.byte};
    EXPECT_EQ(kCp437LookAlikes[sample.byte], sample.look_alike) << "byte " << int{sample.byte};
  }
}

TEST(TerminalCp437Test, TypedCharactersComeBackAsTheirBytes) {
  for (int byte = 0x01; byte < 256; ++byte) {
    if (byte >= 0x20 && byte <= 0x7E) continue;
    uint8_t typed = 0;
    ASSERT_TRUE(Cp437OfCodePoint(kCp437Glyphs[byte], &typed)) << "byte " << byte;
    EXPECT_EQ(typed, byte);
  }
  uint8_t typed = 0;
  EXPECT_FALSE(Cp437OfCodePoint(U'€', &typed));
  EXPECT_FALSE(Cp437OfCodePoint(U'A', &typed));  // ASCII is a key of its own
  EXPECT_FALSE(Cp437OfCodePoint(U' ', &typed));
}

}  // namespace
}  // namespace host::terminal
