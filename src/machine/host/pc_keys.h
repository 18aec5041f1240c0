// PC keyboard codes as the BIOS gives them (INT 16h/00h, US layout): the
// character code and the scan code of a key.
#pragma once

#include <cstdint>
#include <string>

#include "machine/host/host_console.h"

namespace host {

// The key that types an ASCII character (20h to 7Eh), or a control
// character (Ctrl+A to Ctrl+Z as 01h to 1Ah, but CR, Tab and Esc as their
// own keys; 08h is Ctrl+H, not Backspace, which is a named key). Bytes without a key of their own (80h and above)
// come with scan code 0, as the BIOS gives Alt+keypad characters.
KeyStroke KeyOfCharacter(uint8_t character);

// A named key: "Enter", "Esc", "Backspace", "Tab", "F1" to "F10", "Home",
// "Up", "PgUp", "Left", "Right", "End", "Down", "PgDn", "Ins", "Del",
// "Space". Returns false for an unknown name.
bool KeyOfName(const std::string& name, KeyStroke* key);

}  // namespace host
