// The key decoder: single bytes, escape sequences and UTF-8 characters.
#include "machine/host/terminal/key_decoder.h"

#include <cstdint>

#include "machine/host/pc_keys.h"
#include "machine/host/terminal/cp437.h"

namespace host::terminal {
namespace {

constexpr int kEsc = 0x1B;
constexpr int kDel = 0x7F;
constexpr int kBackspace = 0x08;

// Final bytes that name a key after CSI or SS3, whatever their parameters.
struct FinalKey {
  int final_byte;
  const char* name;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', "Up"}, {'B', "Down"}, {'C', "Right"}, {'D', "Left"}, {'H', "Home"},      {'F', "End"},
    {'P', "F1"}, {'Q', "F2"},   {'R', "F3"},    {'S', "F4"},   {'Z', "Shift+Tab"},
};

// The numbers of CSI n ~ keys (VT220 and rxvt).
struct NumberedKey {
  int number;
  const char* name;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, "Home"}, {2, "Ins"}, {3, "Del"}, {4, "End"}, {5, "PgUp"}, {6, "PgDn"},
    {7, "Home"}, {8, "End"}, {11, "F1"}, {12, "F2"}, {13, "F3"},  {14, "F4"},
    {15, "F5"},  {17, "F6"}, {18, "F7"}, {19, "F8"}, {20, "F9"},  {21, "F10"},
};

// The Linux console's ESC [ [ A to ESC [ [ E.
constexpr const char* kLinuxFunctionKeys[] = {"F1", "F2", "F3", "F4", "F5"};

bool Named(const char* name, KeyStroke* key) { return KeyOfName(name, key); }

bool IsFinalByte(int byte) { return byte >= 0x40 && byte <= 0x7E; }

// A byte that cannot continue a sequence starts the next key.
void KeepUnlessFinal(ByteSource& source, int byte) {
  if (byte >= 0 && !IsFinalByte(byte)) source.Unget();
}

bool KeyOfFinal(int final_byte, KeyStroke* key) {
  for (const FinalKey& entry : kFinalKeys) {
    if (entry.final_byte == final_byte) return Named(entry.name, key);
  }
  return false;
}

bool KeyOfNumber(int number, KeyStroke* key) {
  for (const NumberedKey& entry : kNumberedKeys) {
    if (entry.number == number) return Named(entry.name, key);
  }
  return false;
}

// Pre: ESC [ [ has just been read.
bool DecodeLinuxFunctionKey(ByteSource& source, KeyStroke* key) {
  int letter = source.Get(kKeyFollowMilliseconds);
  if (letter >= 'A' && letter <= 'E') return Named(kLinuxFunctionKeys[letter - 'A'], key);
  KeepUnlessFinal(source, letter);
  return false;
}

// Pre: ESC [ has just been read. Parameters beyond the first are modifiers,
// which the PC key drops; private sequences (CSI ? ..., CSI < ...) and
// intermediate bytes name no key.
bool DecodeCsi(ByteSource& source, KeyStroke* key) {
  int byte = source.Get(kKeyFollowMilliseconds);
  if (byte == '[') return DecodeLinuxFunctionKey(source, key);
  int first_parameter = 0;
  bool in_first_parameter = true;
  bool names_key = true;
  constexpr int kLargestNumber = 1000;  // bigger numbers name no key; this stops overflow
  for (; byte >= 0x30 && byte <= 0x3F; byte = source.Get(kKeyFollowMilliseconds)) {
    if (byte >= '0' && byte <= '9') {
      if (in_first_parameter && first_parameter < kLargestNumber)
        first_parameter = first_parameter * 10 + (byte - '0');
    } else if (byte == ';' || byte == ':') {
      in_first_parameter = false;
    } else {
      names_key = false;
    }
  }
  for (; byte >= 0x20 && byte <= 0x2F; byte = source.Get(kKeyFollowMilliseconds)) {
    names_key = false;
  }
  if (!IsFinalByte(byte)) {
    KeepUnlessFinal(source, byte);
    return false;
  }
  if (!names_key) return false;
  if (byte == '~') return KeyOfNumber(first_parameter, key);
  return KeyOfFinal(byte, key);
}

// Pre: ESC O has just been read. Some terminals put modifier digits in.
bool DecodeSs3(ByteSource& source, KeyStroke* key) {
  int byte = source.Get(kKeyFollowMilliseconds);
  if (byte < 0) return KeyOfAlt('O', key);
  while ((byte >= '0' && byte <= '9') || byte == ';') byte = source.Get(kKeyFollowMilliseconds);
  if (!IsFinalByte(byte)) {
    KeepUnlessFinal(source, byte);
    return false;
  }
  if (byte == 'M') return Named("Enter", key);  // keypad Enter
  return KeyOfFinal(byte, key);
}

// Pre: ESC has just been read.
bool DecodeEscape(ByteSource& source, KeyStroke* key) {
  int byte = source.Get(kKeyFollowMilliseconds);
  if (byte < 0) return Named("Esc", key);
  if (byte == '[') return DecodeCsi(source, key);
  if (byte == 'O') return DecodeSs3(source, key);
  if (byte == kEsc) {  // Esc pressed twice: the second one starts the next key
    source.Unget();
    return Named("Esc", key);
  }
  return KeyOfAlt(static_cast<uint8_t>(byte), key);
}

// The lead bytes of UTF-8 sequences of two, three and four bytes.
struct Utf8Lead {
  int first, last;    // the range of lead bytes
  int continuations;  // bytes that follow
  int payload_mask;   // the code point's bits in the lead byte
  char32_t smallest;  // anything below is an overlong form
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 1, 0x1F, 0x80},
    {0xE0, 0xEF, 2, 0x0F, 0x800},
    {0xF0, 0xF4, 3, 0x07, 0x10000},
};

// Pre: `lead`, a byte of 80h or above, has just been read.
bool DecodeUtf8(ByteSource& source, int lead, KeyStroke* key) {
  for (const Utf8Lead& form : kUtf8Leads) {
    if (lead < form.first || lead > form.last) continue;
    char32_t code_point = lead & form.payload_mask;
    for (int i = 0; i < form.continuations; ++i) {
      int byte = source.Get(kKeyFollowMilliseconds);
      if (byte < 0x80 || byte > 0xBF) {
        if (byte >= 0) source.Unget();
        return false;
      }
      code_point = (code_point << 6) | (byte & 0x3F);
    }
    uint8_t character;
    if (code_point < form.smallest || !Cp437OfCodePoint(code_point, &character)) return false;
    *key = {character, 0};  // as the BIOS gives an Alt+keypad character
    return true;
  }
  return false;  // a stray continuation byte, or no UTF-8 at all
}

}  // namespace

bool DecodeKey(ByteSource& source, KeyStroke* key) {
  int byte = source.Get(0);
  if (byte < 0) return false;
  if (byte == kEsc) return DecodeEscape(source, key);
  if (byte >= 0x80) return DecodeUtf8(source, byte, key);
  if (byte == kDel) return Named("Backspace", key);  // what a terminal's Backspace key sends
  if (byte == kBackspace) {                          // so 08h can only be Ctrl+H
    *key = {0x08, KeyOfCharacter('H').scan};
    return true;
  }
  *key = KeyOfCharacter(static_cast<uint8_t>(byte));
  return true;
}

}  // namespace host::terminal
