// Terminal input bytes into PC keys as INT 16h/00h gives them (US layout):
// a pure function over a byte source, so that it is tested from byte strings.
//
// Understood: printable ASCII, control characters (DEL is Backspace, 08h is
// Ctrl+H), Esc alone, Alt+key as Esc and the key, the cursor, editing and
// function keys in their CSI and SS3 forms (xterm, VT220, rxvt, the Linux
// console; modifiers are dropped), Shift+Tab, and UTF-8 characters that code
// page 437 has. Everything else is consumed and gives no key.
#pragma once

#include "machine/host/host_console.h"

namespace host::terminal {

// How long the bytes of one key may lag behind each other. An Esc that
// nothing follows within this time is the Esc key itself.
constexpr int kKeyFollowMilliseconds = 25;

// Where the decoder takes its bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0 to 255), or -1 when none comes within `timeout_ms`;
  // 0 asks only for a byte that is already there.
  virtual int Get(int timeout_ms) = 0;
  // Pre: the last Get returned a byte. That byte comes again on the next Get.
  virtual void Unget() = 0;
};

// Reads the bytes of one key. Returns false, with the bytes consumed, when
// no byte was there or the bytes give no PC key. Bytes that cut a sequence
// short are left in the source for the next key.
bool DecodeKey(ByteSource& source, KeyStroke* key);

}  // namespace host::terminal
