// Memory services: the program's own memory and the blocks taken from DOS,
// which are segments reached through far copies.
#include "machine/dos/dos_services.h"
#include "machine/dos/far_memory.h"
#include "machine/dos/interrupts.h"

// From the linker script: the program's size with .bss and stack.
extern "C" char __program_paragraphs[];

namespace dos {

// DOS 4Ah: the program keeps its segment's used part and gives the rest
// back, so the blocks can be taken.
void ShrinkMemory() {
  Registers r;
  r.ax = 0x4A00;
  r.bx = NearOffset(__program_paragraphs);
  CallDos(r);
}

// DOS 48h. A count past FFFFh paragraphs cannot be asked for.
bool AllocateBlock(uint32_t paragraphs, Block* block) {
  if (paragraphs > 0xFFFF) return false;
  Registers r;
  r.ax = 0x4800;
  r.bx = static_cast<uint16_t>(paragraphs);
  if (!CallDos(r)) return false;
  block->id = r.ax;
  return true;
}

// The block copies go in pieces, each from a normalised address, so a
// piece never runs past the end of its segment.
void LoadBlock(Block block, uint32_t offset, void* target, uint16_t count) {
  uint8_t* to = static_cast<uint8_t*>(target);
  while (count > 0) {
    uint16_t piece = count < kFarPiece ? count : kFarPiece;
    FarAddress at = Normalize(block.id, offset);
    LoadFar(at.segment, at.offset, to, piece);
    to += piece;
    offset += piece;
    count = static_cast<uint16_t>(count - piece);
  }
}

void StoreBlock(Block block, uint32_t offset, const void* source, uint16_t count) {
  const uint8_t* from = static_cast<const uint8_t*>(source);
  while (count > 0) {
    uint16_t piece = count < kFarPiece ? count : kFarPiece;
    FarAddress at = Normalize(block.id, offset);
    StoreFar(at.segment, at.offset, from, piece);
    from += piece;
    offset += piece;
    count = static_cast<uint16_t>(count - piece);
  }
}

void FillBlock(Block block, uint32_t offset, uint8_t value, uint32_t count) {
  while (count > 0) {
    uint16_t piece = count < kFarPiece ? static_cast<uint16_t>(count) : kFarPiece;
    FarAddress at = Normalize(block.id, offset);
    FillFar(at.segment, at.offset, value, piece);
    offset += piece;
    count -= piece;
  }
}

}  // namespace dos
