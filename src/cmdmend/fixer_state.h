// CMDMEND's whole state: one program-wide area of fixed fields, set to its
// initial values at start-up. CMDMEND shares nothing with SIGWARD but the
// machine layer, so this area is its own.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace cmdmend {

// The image block: 4000h paragraphs, 262,144 bytes.
inline constexpr uint32_t kImageParagraphs = 0x4000;
inline constexpr uint32_t kImageBytes = kImageParagraphs * 16;
// What one read asks for: FFA0h bytes (0FFAh paragraphs), so a full chunk
// ends exactly where the next window begins and the image is contiguous.
inline constexpr uint16_t kChunkBytes = 0xFFA0;
// A byte count for every read of the largest file that fits (four full
// chunks and a short one), and at least one zero entry that ends the image.
inline constexpr int kChunkTableEntries = 7;
static_assert(kImageBytes / kChunkBytes + 2 <= kChunkTableEntries);

struct FixerState {
  // The restart point and the screen writer.
  uint8_t PassCount = 0;           // arrivals at the restart point
  uint8_t TextAttribute = 0x07;    // for the next characters written
  uint16_t VideoSegment = 0xB800;  // colour text memory; there is no monochrome test
  uint16_t CellPosition = 0;       // byte offset in video memory of the next cell
  uint16_t RowStart = 0;           // byte offset of the current row's first cell
  machine::Block ImageBlock;       // the file image, taken at start-up

  // The repair.
  uint32_t ImageWindow = 0;                      // byte offset in ImageBlock of the current chunk
  uint16_t ChunkTable[kChunkTableEntries] = {};  // bytes of each read; 0 ends the image
  uint8_t ChunkPosition = 0;                     // the next ChunkTable entry
  machine::Handle InputHandle = 0;               // COMMAND.COM, read-only
  machine::Handle OutputHandle = 0;              // COMMAND.$$$, being written
  bool InputOpen = false;
  bool OutputOpen = false;
};

extern FixerState Fixer;

}  // namespace cmdmend
