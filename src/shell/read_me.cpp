#include "shell/read_me.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "shell/program_state.h"

namespace {

// Line breaks (0Dh) only between paragraphs and at a few chosen places;
// FFh and the next byte set the attribute.
constexpr const uint8_t* kReadMeText = SCREEN_SCRIPT(
    R"s([A=1E] " ATTENTION WINDOWS USERS: " [NL] [NL] " Always execute " [22] "DIRSNAP.BAT" [22] ", create a validation reference file " [NL] "(" [22] "VALIDx.REF" [22] "), and perform validation in Dos at startup, before launching Windows. Otherwise, you will not get a " [22] "true" [22] " report. See " [22] "READ-ME.DOC" [22] " for details." [NL] [NL] [A=1B] " TIP: Quick (Dos command line) " [22] "Proofread" [22] " a file, type (without quotes)" [NL] [22] "SIGWARD FileName" [22] "." [NL] [NL] [A=1C] " " [22] "Corrupt File Alert:" [22] " " [NL] [NL] " If a file was intentionally changed, but the time and date remained the same " [NL] "(or set to same), this will also trigger the alert." [NL] [NL] [A=1F] " Report displays filenames on the left and their locations on the right." [NL] [NL] "   " [A=0F] " Press any key ")s");

constexpr bool IsWordCharacter(uint8_t byte) {
  return byte == '"' || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// The longest word of a text with its ending byte, for sizing WordBuffer.
consteval int LongestWord(const uint8_t* text) {
  int longest = 0;
  int length = 0;
  for (const uint8_t* p = text; *p != 0; ++p) {
    if (*p == 0xFF) {
      ++p;
    } else if (*p == 0x0D) {
      length = 0;
    } else if (IsWordCharacter(*p)) {
      ++length;
    } else {
      if (++length > longest) longest = length;
      length = 0;
    }
  }
  return longest;
}

constexpr int kWordBufferSize = 15;  // the longest word, its ending byte and a NUL
static_assert(LongestWord(kReadMeText) + 1 <= kWordBufferSize);

void WordWrap(const uint8_t* text) {
  uint8_t word[kWordBufferSize];
  int length = 0;
  int column = 0;
  for (const uint8_t* p = text; *p != 0; ++p) {
    uint8_t byte = *p;
    if (byte == 0x0D) {
      console::WriteCharacter(0x0D);
      column = 0;
      length = 0;
    } else if (byte == 0xFF) {
      State.TextAttribute = *++p;
    } else if (IsWordCharacter(byte)) {
      word[length++] = byte;
    } else {
      word[length++] = byte;
      if (length + column > 80) {
        console::WriteCharacter(0x0D);
        column = 0;
      }
      for (int i = 0; i < length; ++i) {
        console::WriteCharacter(word[i]);
        ++column;
      }
      length = 0;
      // The writer has already moved to the next row after column 79.
      if (column == 80) column = 0;
    }
  }
}

}  // namespace

void ShowReadMe() {
  console::WriteScript(SCREEN_SCRIPT(R"([A=17] [CLS] [A=1C] [STAY])"));
  WordWrap(kReadMeText);
  console::ParkCursor();
  console::ReadMenuKey();
}
