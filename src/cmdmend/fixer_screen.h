// CMDMEND's own screen writer, key reader, cursor and bell, over the machine
// layer. Texts are in the fixer's format: bytes ending with 00h, where FFh xx
// sets the attribute xx and 0Dh goes to column 0 of the next row; every other
// byte is a character. The screen-script notation (SCREEN_SCRIPT) writes
// these texts too, as its [A=xx] and [NL] are the same bytes.
#pragma once

#include <cstdint>

namespace cmdmend {

struct FixerKey {
  uint8_t character;  // a to z given as A to Z
  uint8_t scan;
};

inline constexpr uint8_t kEscapeScan = 0x01;

// Writes `text` into video memory from the cell position, cell by cell. No
// wrap, no scrolling, no bound check; the hardware cursor stays where it is.
// The attribute stays in force for the next text.
void WriteFixerText(const uint8_t* text);
// Fills the 80 x 25 cells with blanks in `attribute`; the next text starts
// at row 0, column 0. The text attribute is left as it is.
void ClearFixerScreen(uint8_t attribute);
// Waits for a key (BIOS 16h/00h).
FixerKey ReadFixerKey();
// The hardware cursor to row 15, column 0, below every text, where the DOS
// prompt follows when the program ends.
void ParkFixerCursor();
// The bell, through DOS string output.
void FixerBeep();

}  // namespace cmdmend
