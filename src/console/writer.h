// The screen-script writer and the screen model: every text SIGWARD shows
// goes through here. Characters are stored straight into text video memory;
// positioning goes through the BIOS, a new line through DOS console output,
// so DOS and the BIOS do the scrolling.
#pragma once

#include <cstdint>

#include "common/screen_notation.h"

namespace console {

// Script control bytes; every other byte but NUL is a character.
enum : uint8_t {
  ScriptAttribute = 0xFF,
  ScriptClear = 0xFE,
  ScriptHome = 0xFD,
  ScriptNewLine = 0x0D,
  ScriptDown = 0xEC,
  ScriptUp = 0xED,
  ScriptLeft = 0xEA,
  ScriptRight = 0xEB,
  ScriptStay = 0xFC,
};

// Sets VideoSegment, StatusPort, RetraceWait and, on a CGA, TextAttribute.
// Called once, first thing at start-up.
void DetectAdapter();

// Interprets a NUL-terminated screen script. Without [STAY] the hardware
// cursor is parked at the end; with it, it stands at the text cursor.
void WriteScript(const uint8_t* script);
// The script of one byte and [STAY]: 0Dh starts a new line.
void WriteCharacter(uint8_t character);
// Every byte up to the NUL through WriteCharacter.
void WriteString(const char* text);
// A double quote, the string, a double quote.
void WriteQuotedName(const char* text);
// A run-length template: (character, count) pairs ended by a character 0.
void WriteTemplate(const uint8_t* pairs);
// Sets the hardware cursor (BIOS 10h/02h) and the text cursor.
void PlaceCursor(uint8_t row, uint8_t column);
// The hardware cursor to row 25, below the screen; the text cursor stays.
void ParkCursor();
// The bell, through DOS string output.
void Beep();

}  // namespace console
