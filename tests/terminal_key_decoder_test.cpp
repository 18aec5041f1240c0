// The terminal key decoder from byte strings: each case gives the bytes as
// they arrive (a pause between bursts) and the PC keys that must result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/host/terminal/key_decoder.h"

namespace host::terminal {
namespace {

// Bursts of bytes with a pause, longer than any key's bytes lag, after each.
class BurstSource final : public ByteSource {
 public:
  explicit BurstSource(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}

  int Get(int) override {
    last_was_byte_ = false;
    if (burst_ == bursts_.size()) return -1;
    const std::string& burst = bursts_[burst_];
    if (offset_ == burst.size()) {  // the pause
      ++burst_;
      offset_ = 0;
      return -1;
    }
    last_was_byte_ = true;
    return static_cast<unsigned char>(burst[offset_++]);
  }

  void Unget() override {
    ASSERT_TRUE(last_was_byte_) << "Unget without a byte just read";
    last_was_byte_ = false;
    --offset_;
  }

  bool Exhausted() const { return burst_ == bursts_.size(); }

 private:
  std::vector<std::string> bursts_;
  size_t burst_ = 0;
  size_t offset_ = 0;
  bool last_was_byte_ = false;
};

std::string Printable(const std::vector<std::string>& bursts) {
  std::string text;
  for (const std::string& burst : bursts) {
    if (!text.empty()) text += " <pause> ";
    for (unsigned char byte : burst) {
      char escaped[8];
      if (byte == 0x1B) {
        text += "ESC ";
      } else if (byte >= 0x21 && byte <= 0x7E) {
        text += static_cast<char>(byte);
        text += ' ';
      } else {
        std::snprintf(escaped, sizeof(escaped), "%02Xh ", byte);
        text += escaped;
      }
    }
  }
  return text;
}

std::string Keys(const std::vector<KeyStroke>& keys) {
  std::string text;
  for (const KeyStroke& key : keys) {
    char one[16];
    std::snprintf(one, sizeof(one), "%02X/%02X ", key.character, key.scan);
    text += one;
  }
  return text.empty() ? "(none)" : text;
}

std::vector<KeyStroke> DecodeAll(const std::vector<std::string>& bursts) {
  BurstSource source(bursts);
  std::vector<KeyStroke> keys;
  for (int calls = 0; !source.Exhausted(); ++calls) {
    if (calls > 1000) {
      ADD_FAILURE() << "the decoder makes no progress";
      break;
    }
    KeyStroke key;
    if (DecodeKey(source, &key)) keys.push_back(key);
  }
  return keys;
}

struct DecoderCase {
  std::vector<std::string> bursts;
  std::vector<KeyStroke> keys;  // character/scan, as INT 16h/00h gives them
};

constexpr KeyStroke kEsc{0x1B, 0x01};
constexpr KeyStroke kEnter{0x0D, 0x1C};
constexpr KeyStroke kBackspace{0x08, 0x0E};
constexpr KeyStroke kUp{0x00, 0x48};
constexpr KeyStroke kDown{0x00, 0x50};
constexpr KeyStroke kF1{0x00, 0x3B};
constexpr KeyStroke kSmallX{'x', 0x2D};

const DecoderCase kCases[] = {
    // Characters and control keys.
    {{"a"}, {{'a', 0x1E}}},
    {{"Z"}, {{'Z', 0x2C}}},
    {{"7"}, {{'7', 0x08}}},
    {{"&"}, {{'&', 0x08}}},
    {{" "}, {{' ', 0x39}}},
    {{"~"}, {{'~', 0x29}}},
    {{"/"}, {{'/', 0x35}}},
    {{"\""}, {{'"', 0x28}}},
    {{"ab\r"}, {{'a', 0x1E}, {'b', 0x30}, kEnter}},
    {{"\t"}, {{0x09, 0x0F}}},
    {{"\x7f"}, {kBackspace}},
    {{"\x08"}, {{0x08, 0x23}}},  // Ctrl+H, not Backspace
    {{"\x01"}, {{0x01, 0x1E}}},
    {{"\x1a"}, {{0x1A, 0x2C}}},
    {{"\n"}, {{0x0A, 0x24}}},
    {{"\x1c"}, {{0x1C, 0x2B}}},
    {{std::string(1, '\0')}, {{0x00, 0x03}}},
    // Esc alone, twice, and before a key that follows after a pause.
    {{"\x1b"}, {kEsc}},
    {{"\x1b\x1b"}, {kEsc, kEsc}},
    {{"\x1b\x1b[A"}, {kEsc, kUp}},
    {{"\x1b", "x"}, {kEsc, kSmallX}},
    {{"\x1b", "[A"}, {kEsc, {'[', 0x1A}, {'A', 0x1E}}},
    // Alt+key: Esc and the key together.
    {{"\x1bx"}, {{0x00, 0x2D}}},
    {{"\x1bX"}, {{0x00, 0x2D}}},
    {{"\x1b"
      "1"},
     {{0x00, 0x78}}},
    {{"\x1b"
      "0"},
     {{0x00, 0x81}}},
    {{"\x1b="}, {{0x00, 0x83}}},
    {{"\x1bO"}, {{0x00, 0x18}}},  // Alt+O, not the start of an SS3 key
    {{"\x1b;"}, {}},
    {{"\x1b["}, {}},
    {{"\x1b\x7f"}, {}},
    // Cursor and editing keys, CSI and SS3 forms, modifiers dropped.
    {{"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"}, {kUp, kDown, {0x00, 0x4D}, {0x00, 0x4B}}},
    {{"\x1bOA", "\x1bOB", "\x1bOC", "\x1bOD"}, {kUp, kDown, {0x00, 0x4D}, {0x00, 0x4B}}},
    {{"\x1b[H", "\x1b[F", "\x1bOH", "\x1bOF"},
     {{0x00, 0x47}, {0x00, 0x4F}, {0x00, 0x47}, {0x00, 0x4F}}},
    {{"\x1b[1~", "\x1b[2~", "\x1b[3~", "\x1b[4~"},
     {{0x00, 0x47}, {0x00, 0x52}, {0x00, 0x53}, {0x00, 0x4F}}},
    {{"\x1b[5~", "\x1b[6~", "\x1b[7~", "\x1b[8~"},
     {{0x00, 0x49}, {0x00, 0x51}, {0x00, 0x47}, {0x00, 0x4F}}},
    {{"\x1b[1;5A", "\x1b[1;2B", "\x1b[5;3~", "\x1b[3;5:1~"},
     {kUp, kDown, {0x00, 0x49}, {0x00, 0x53}}},
    {{"\x1b[Z"}, {{0x00, 0x0F}}},
    {{"\x1bOM"}, {kEnter}},
    // Function keys.
    {{"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS"}, {kF1, {0x00, 0x3C}, {0x00, 0x3D}, {0x00, 0x3E}}},
    {{"\x1b[11~", "\x1b[12~", "\x1b[13~", "\x1b[14~", "\x1b[15~"},
     {kF1, {0x00, 0x3C}, {0x00, 0x3D}, {0x00, 0x3E}, {0x00, 0x3F}}},
    {{"\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~"},
     {{0x00, 0x40}, {0x00, 0x41}, {0x00, 0x42}, {0x00, 0x43}, {0x00, 0x44}}},
    {{"\x1b[1;2P", "\x1b[1;5S", "\x1bO2P"}, {kF1, {0x00, 0x3E}, kF1}},
    {{"\x1b[[A", "\x1b[[E"}, {kF1, {0x00, 0x3F}}},
    // Sequences that name no PC key are swallowed whole.
    {{"\x1b[23~"}, {}},
    {{"\x1b[~"}, {}},
    {{"\x1b[?1;2c"}, {}},
    {{"\x1b[<0;10;5M"}, {}},
    {{"\x1b[2 q"}, {}},
    {{"\x1b[99999999999999~"}, {}},
    {{"\x1bOx"}, {}},
    {{"\x1b[[Z"}, {}},
    {{"\x1b[E"}, {}},
    {{"\x1b[23~x"}, {kSmallX}},
    // A sequence cut short leaves the byte that cut it for the next key.
    {{"\x1b[1\x1b[B"}, {kDown}},
    {{"\x1b[1\r"}, {kEnter}},
    {{"\x1b[1", "x"}, {kSmallX}},
    {{"\x1bO\r"}, {kEnter}},
    // UTF-8 characters that code page 437 has, and those it lacks.
    {{"\xc3\xa9"}, {{0x82, 0x00}}},      // é
    {{"\xe2\x98\xba"}, {{0x01, 0x00}}},  // ☺
    {{"\xe2\x94\x82"}, {{0xB3, 0x00}}},  // │
    {{"\xc2\xa0"}, {{0xFF, 0x00}}},      // no-break space
    {{"\xe2\x82\xac"}, {}},              // €
    {{"\xf0\x9f\x98\x80"}, {}},          // an emoji
    {{"\xc3\xa9x\xe2\x96\x91"}, {{0x82, 0x00}, kSmallX, {0xB0, 0x00}}},
    // Broken UTF-8 gives nothing, and the next key survives.
    {{"\xa9"}, {}},
    {{"\xc3x"}, {kSmallX}},
    {{"\xc3\x1b[A"}, {kUp}},
    {{"\xc0\xaf", "\xe0\x80\xaf"}, {}},  // overlong forms of '/'
    {{"\xed\xa0\x80"}, {}},              // a surrogate
    {{"\xff\xfe"}, {}},
    {{"\xc3", "\xa9"}, {}},
};

TEST(TerminalKeyDecoderTest, DecodesBytesIntoPcKeys) {
  for (const DecoderCase& test : kCases) {
    EXPECT_EQ(Keys(DecodeAll(test.bursts)), Keys(test.keys)) << "input: " << Printable(test.bursts);
  }
}

}  // namespace
}  // namespace host::terminal
