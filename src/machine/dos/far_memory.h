// Copying between the program's segment and far memory (any segment).
#pragma once

#include <cstdint>

namespace dos {

// `count` bytes from segment:offset to the near `target`. Reads through FS.
void LoadFar(uint16_t segment, uint16_t offset, void* target, uint16_t count);
// `count` bytes from the near `source` to segment:offset, through ES (set
// and restored inside the copy).
void StoreFar(uint16_t segment, uint16_t offset, const void* source, uint16_t count);
// `count` bytes of `value` at segment:offset.
void FillFar(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count);

// A block offset as a segment and an offset of at most 15, so that a piece
// of up to FFF0h bytes from there stays inside the segment.
struct FarAddress {
  uint16_t segment;
  uint16_t offset;
};
inline FarAddress Normalize(uint16_t segment, uint32_t offset) {
  return {static_cast<uint16_t>(segment + (offset >> 4)), static_cast<uint16_t>(offset & 15)};
}

// Far copies and DOS transfers go in pieces of at most this many bytes.
constexpr uint16_t kFarPiece = 0x8000;

}  // namespace dos
