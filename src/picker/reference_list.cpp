// Finding, sorting and marking the reference-file slots in ListBlock.
#include "picker/reference_list.h"

#include "machine/machine.h"
#include "shell/program_state.h"

namespace {

constexpr uint8_t kMark = 0x80;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
// Slots moved at a time when the sort makes room for one.
constexpr uint16_t kSlotsPerMove = 8;  // 120 bytes of stack

uint32_t OffsetOf(uint16_t slot) { return uint32_t{slot} * kSlotSize; }

void StoreName(uint16_t slot, const char* name) {
  uint8_t bytes[kSlotSize] = {};
  uint16_t length = 0;
  while (length < 12 && name[length] != 0) {
    bytes[length] = static_cast<uint8_t>(name[length]);
    ++length;
  }
  bytes[length] = kCarriageReturn;
  bytes[length + 1] = kLineFeed;
  bytes[length + 2] = 0;
  machine::StoreBlock(State.ListBlock, OffsetOf(slot), bytes, static_cast<uint16_t>(length + 3));
}

void EndList(uint16_t slot) { machine::SetBlockByte(State.ListBlock, OffsetOf(slot), 0); }

// Negative, zero or positive as slot bytes `a` order before, with or after
// `b`. Names differ at their CR at the latest, so the bytes behind it never
// decide.
int CompareSlots(const uint8_t* a, const uint8_t* b) {
  for (uint16_t i = 0; i < kSlotSize; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Moves slots [first, last) one slot up, the highest first.
void MoveSlotsUp(uint16_t first, uint16_t last) {
  uint8_t bytes[kSlotsPerMove * kSlotSize];
  while (last > first) {
    uint16_t count =
        last - first < kSlotsPerMove ? static_cast<uint16_t>(last - first) : kSlotsPerMove;
    uint16_t from = static_cast<uint16_t>(last - count);
    uint16_t size = static_cast<uint16_t>(count * kSlotSize);
    machine::LoadBlock(State.ListBlock, OffsetOf(from), bytes, size);
    machine::StoreBlock(State.ListBlock, OffsetOf(from + 1), bytes, size);
    last = from;
  }
}

}  // namespace

FoundFiles FindReferenceFiles() {
  machine::FindData found;
  uint16_t filled = 0;
  if (machine::FindFirst("VALID*.REF", 0, &found)) {
    do {
      StoreName(filled++, found.name);
    } while (filled < kSlotCapacity && machine::FindNext(&found));
  }
  // The main loop zeroes the block, but a second call in the same pass may
  // find fewer names than the first.
  EndList(filled);
  if (filled == 0) return FoundFiles::None;
  return filled == 1 ? FoundFiles::One : FoundFiles::Several;
}

// An insertion sort on whole slots: each slot moves down past the greater
// slots before it, which is the order a run of adjacent exchanges gives,
// with far fewer accesses to the block.
void SortReferenceList() {
  for (uint16_t next = 1; !SlotIsEnd(next); ++next) {
    uint8_t item[kSlotSize];
    machine::LoadBlock(State.ListBlock, OffsetOf(next), item, kSlotSize);
    uint16_t low = 0;
    uint16_t high = next;
    while (low < high) {
      uint16_t middle = static_cast<uint16_t>(low + (high - low) / 2);
      uint8_t other[kSlotSize];
      machine::LoadBlock(State.ListBlock, OffsetOf(middle), other, kSlotSize);
      if (CompareSlots(other, item) > 0)
        high = middle;
      else
        low = static_cast<uint16_t>(middle + 1);
    }
    if (low == next) continue;
    MoveSlotsUp(low, next);
    machine::StoreBlock(State.ListBlock, OffsetOf(low), item, kSlotSize);
  }
}

bool SlotIsEnd(uint16_t slot) { return machine::BlockByte(State.ListBlock, OffsetOf(slot)) == 0; }

bool SlotIsMarked(uint16_t slot) {
  return (machine::BlockByte(State.ListBlock, OffsetOf(slot)) & kMark) != 0;
}

void SetSlotMark(uint16_t slot, bool marked) {
  uint8_t first = machine::BlockByte(State.ListBlock, OffsetOf(slot));
  first = marked ? static_cast<uint8_t>(first | kMark) : static_cast<uint8_t>(first & ~kMark);
  machine::SetBlockByte(State.ListBlock, OffsetOf(slot), first);
}

void SlotName(uint16_t slot, char name[kSlotSize + 1]) {
  uint8_t bytes[kSlotSize];
  machine::LoadBlock(State.ListBlock, OffsetOf(slot), bytes, kSlotSize);
  bytes[0] = static_cast<uint8_t>(bytes[0] & ~kMark);
  uint16_t length = 0;
  while (length < kSlotSize && bytes[length] != kCarriageReturn) {
    name[length] = static_cast<char>(bytes[length]);
    ++length;
  }
  name[length] = 0;
}
