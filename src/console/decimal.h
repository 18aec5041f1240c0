// Decimal output at the text cursor, through WriteCharacter.
#pragma once

#include <cstdint>

namespace console {

// Digits, no sign, no leading zeros; 0 is "0".
void WriteDecimal16(uint16_t value);
// Digits with "," between groups of three; the digits without commas are
// left in InputLine, NUL-terminated.
void WriteDecimal32(uint16_t low, uint16_t high);

}  // namespace console
