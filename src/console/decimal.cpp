/*
 * Turns unsigned numbers into digits by repeated division, lowest digit first, and empties each
 * buffer backwards; the 32-bit form gathers its digits in State.InputLine before writing,
 * overwriting any line held there.
 */
#include "console/decimal.h"

#include "console/writer.h"
#include "shell/program_state.h"

namespace console {

void WriteDecimal16(uint16_t value) {
  uint8_t digits[5];
  int count = 0;
  do {
    digits[count++] = static_cast<uint8_t>('0' + value % 10);
    value = static_cast<uint16_t>(value / 10);
  } while (value != 0);
  while (count > 0) WriteCharacter(digits[--count]);
}

void WriteDecimal32(uint16_t low, uint16_t high) {
  uint32_t value = static_cast<uint32_t>(high) << 16 | low;
  // Groups of four digits, least significant first (a 32-bit value has at
  // most three).
  uint16_t groups[3];
  int group_count = 0;
  do {
    groups[group_count++] = static_cast<uint16_t>(value % 10000);
    value /= 10000;
  } while (value != 0);
  int length = 0;
  for (int g = group_count - 1; g >= 0; --g) {
    uint8_t digits[4];
    int count = 0;
    uint16_t group = groups[g];
    do {
      digits[count++] = static_cast<uint8_t>('0' + group % 10);
      group = static_cast<uint16_t>(group / 10);
    } while (group != 0);
    // Only the leading group keeps its natural length: 1230045 splits into 45 and 123, and the 45
    // must come out as 0045.
    if (g != group_count - 1)
      while (count < 4) digits[count++] = '0';
    while (count > 0) State.InputLine[length++] = digits[--count];
  }
  State.InputLine[length] = 0;
  // The first group takes what is left over by threes, or three when nothing is: 7 digits give 1,
  // as in 1,230,045, and 6 give 3.
  int first = length % 3 == 0 ? 3 : length % 3;
  int i = 0;
  for (; i < first && i < length; ++i) WriteCharacter(State.InputLine[i]);
  while (i < length) {
    WriteCharacter(',');
    for (int j = 0; j < 3; ++j) WriteCharacter(State.InputLine[i++]);
  }
}

}  // namespace console
