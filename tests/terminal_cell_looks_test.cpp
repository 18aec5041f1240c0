// DOS attributes on terminals of 16, 8 and no colours.
#include <gtest/gtest.h>

#include <string>

#include "machine/host/terminal/cell_looks.h"

namespace host::terminal {
namespace {

std::string Describe(const TextStyle& style) {
  return "fg " + std::to_string(style.foreground) + " bg " + std::to_string(style.background) +
         (style.bold ? " bold" : "") + (style.reverse ? " reverse" : "") +
         (style.blink ? " blink" : "");
}

TEST(TerminalCellLooksTest, StyleOfAttribute) {
  struct Case {
    uint8_t attribute;
    ColourDepth colours;
    TextStyle style;
  };
  // Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
  // 6 cyan, 7 white; 8 to 15 the bright ones.
  const Case kCases[] = {
      {0x07, ColourDepth::Sixteen, {7, 0}},
      {0x1E, ColourDepth::Sixteen, {11, 4}},  // yellow on blue
      {0x4F, ColourDepth::Sixteen, {15, 1}},  // white on red
      {0x13, ColourDepth::Sixteen, {6, 4}},   // cyan on blue
      {0x61, ColourDepth::Sixteen, {4, 3}},   // blue on brown
      {0x25, ColourDepth::Sixteen, {5, 2}},   // magenta on green
      {0x08, ColourDepth::Sixteen, {8, 0}},   // dark grey
      {0x8C, ColourDepth::Sixteen, {9, 0, false, false, true}},
      {0xF0, ColourDepth::Sixteen, {0, 7, false, false, true}},  // bit 7 blinks, no bright back
      {0x1E, ColourDepth::Eight, {3, 4, true}},
      {0x08, ColourDepth::Eight, {0, 0, true}},
      {0x8C, ColourDepth::Eight, {1, 0, true, false, true}},
      {0x07, ColourDepth::None, {}},
      {0x0F, ColourDepth::None, {-1, -1, true}},
      {0x70, ColourDepth::None, {-1, -1, false, true}},
      {0x87, ColourDepth::None, {-1, -1, false, false, true}},
  };
  for (const Case& test : kCases) {
    EXPECT_EQ(Describe(StyleOfAttribute(test.attribute, test.colours)), Describe(test.style))
        << "attribute " << std::hex << int{test.attribute} << ", colours "
        << static_cast<int>(test.colours);
  }
}

}  // namespace
}  // namespace host::terminal
