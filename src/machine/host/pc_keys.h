// PC keyboard codes as the BIOS gives them (INT 16h/00h, US layout): the
// character code and the scan code of a key.
#pragma once

#include <cstdint>
#include <string>

#include "machine/host/host_console.h"

namespace host {

// The key that types an ASCII character (20h to 7Eh), or a control
// character (Ctrl+@ to Ctrl+_ as 00h to 1Fh, with CR, Tab and Esc as their
// own keys; 08h is Ctrl+H, while Backspace is a named key). Bytes without a key of their own (7Fh
// and above) come with scan code 0, as the BIOS gives Alt+keypad characters.
KeyStroke KeyOfCharacter(uint8_t character);

// A named key: "Enter", "Esc", "Backspace", "Tab", "Shift+Tab", "F1" to
// "F10", "Home", "Up", "PgUp", "Left", "Right", "End", "Down", "PgDn",
// "Ins", "Del", "Space". Returns false for an unknown name.
bool KeyOfName(const std::string& name, KeyStroke* key);

// Alt with a letter (either case), a digit, '-' or '=': character 00h and
// the scan code INT 16h/00h gives. Returns false for other characters,
// whose Alt combinations that BIOS function does not deliver.
bool KeyOfAlt(uint8_t character, KeyStroke* key);

}  // namespace host
