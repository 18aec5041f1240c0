// What every reader of LineBuffer shares: its size, the line-end bytes and
// where the current line's LF stands.
#pragma once

#include <cstdint>

#include "shell/program_state.h"

constexpr uint16_t kLineCapacity = sizeof State.LineBuffer;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;

// The column of the first LF at or after `from`; the buffer's size if none.
inline uint16_t LineFeedFrom(uint16_t from) {
  for (uint16_t column = from; column < kLineCapacity; ++column)
    if (State.LineBuffer[column] == kLineFeed) return column;
  return kLineCapacity;
}
