// CMDMEND's screen writer, key reader, cursor and bell.
#include "cmdmend/fixer_screen.h"

#include "cmdmend/fixer_state.h"
#include "machine/machine.h"

namespace cmdmend {
namespace {

constexpr uint8_t kAttributeMark = 0xFF;
constexpr uint8_t kNewRow = 0x0D;
constexpr uint16_t kRowBytes = 160;
constexpr uint16_t kScreenCells = 80 * 25;

// A text cell is one 16-bit word with the character in the low byte and the attribute in the high
// byte: 'A' in attribute 07h is stored as 0741h.
void StoreCell(uint16_t offset, uint8_t character, uint8_t attribute) {
  machine::StoreVideoCell(Fixer.VideoSegment, offset,
                          static_cast<uint16_t>(character | attribute << 8));
}

}  // namespace

void WriteFixerText(const uint8_t* text) {
  for (; *text != 0; ++text) {
    if (*text == kAttributeMark) {
      // The value is taken here together with its mark, so a 00h after FFh sets attribute 0 and
      // does not end the text.
      Fixer.TextAttribute = *++text;
    } else if (*text == kNewRow) {
      // Counting from the row's start, not from the cell reached, makes the step independent of
      // how much was written: row 1 at 160 leads to 320.
      Fixer.RowStart = static_cast<uint16_t>(Fixer.RowStart + kRowBytes);
      Fixer.CellPosition = Fixer.RowStart;
    } else {
      StoreCell(Fixer.CellPosition, *text, Fixer.TextAttribute);
      Fixer.CellPosition = static_cast<uint16_t>(Fixer.CellPosition + 2);
    }
  }
}

void ClearFixerScreen(uint8_t attribute) {
  for (uint16_t cell = 0; cell < kScreenCells; ++cell) StoreCell(cell * 2, ' ', attribute);
  Fixer.RowStart = 0;
  Fixer.CellPosition = 0;
}

FixerKey ReadFixerKey() {
  FixerKey key;
  machine::ReadKey(&key.character, &key.scan);
  if (key.character >= 'a' && key.character <= 'z')
    key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
  return key;
}

void ParkFixerCursor() { machine::SetCursor(15, 0); }

void FixerBeep() { machine::StringOutput("\x07$"); }

}  // namespace cmdmend
