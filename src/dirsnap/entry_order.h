// The order of names in the listing and the collection that puts a
// directory's entries into it with a fixed block.
//
// Names are ordered as DIR's name order does: by the 8-character name, then
// the 3-character extension, each padded with spaces. A directory may hold
// more entries than the block: `EntryHeap` then keeps the smallest ones
// above a bound, and the caller lists the directory in passes, each pass
// beginning after the last name of the one before.
//
// Part of the freestanding core.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace dirsnap {

// The name spread into its 11-character name and extension fields.
struct SortKey {
  char fields[11];
};
SortKey KeyOf(const char* name);
// Negative, zero or positive as `a` orders before, with or after `b`.
int CompareKeys(const SortKey& a, const SortKey& b);

// At most `capacity` entries in `block`, as a heap with the entry that
// orders last at its top while collecting, sorted after `Sort`.
struct EntryHeap {
  machine::Block block;
  uint16_t capacity = 0;
  uint16_t count = 0;
  bool overflowed = false;  // an entry was left out for lack of room
};

// Starts a pass.
void ClearHeap(EntryHeap* heap);
// Keeps `entry` if it is among the `capacity` smallest offered in this pass.
void OfferEntry(EntryHeap* heap, const machine::FindData& entry);
// Sorts the kept entries into name order (ascending).
void SortHeap(EntryHeap* heap);
machine::FindData EntryAt(const EntryHeap& heap, uint16_t index);

}  // namespace dirsnap
