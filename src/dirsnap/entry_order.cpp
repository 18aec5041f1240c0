// Name order and the bounded heap of a directory's entries (entry_order.h).
#include "dirsnap/entry_order.h"

namespace dirsnap {
namespace {

// Entries lie in the block as plain FindData images, so entry i starts at byte i * kEntrySize.
constexpr uint16_t kEntrySize = sizeof(machine::FindData);

void StoreEntry(const EntryHeap& heap, uint16_t index, const machine::FindData& entry) {
  machine::StoreBlock(heap.block, uint32_t{index} * kEntrySize, &entry, kEntrySize);
}

bool OrdersAfter(const machine::FindData& a, const machine::FindData& b) {
  return CompareKeys(KeyOf(a.name), KeyOf(b.name)) > 0;
}

// Restores the heap below `index` among the first `count` entries, the
// entry that orders last on top.
void SiftDown(const EntryHeap& heap, uint16_t index, uint16_t count) {
  // The sinking entry is held aside while larger children move up, one store per level; its place
  // is written once, after the loop.
  machine::FindData moving = EntryAt(heap, index);
  for (;;) {
    // Taken in 32 bits, since 2 * index + 1 would wrap in 16 bits from index 32768 on and pass the
    // bounds test.
    uint32_t child = uint32_t{index} * 2 + 1;
    if (child >= count) break;
    machine::FindData larger = EntryAt(heap, static_cast<uint16_t>(child));
    if (child + 1 < count) {
      machine::FindData right = EntryAt(heap, static_cast<uint16_t>(child + 1));
      if (OrdersAfter(right, larger)) {
        larger = right;
        ++child;
      }
    }
    if (!OrdersAfter(larger, moving)) break;
    StoreEntry(heap, index, larger);
    index = static_cast<uint16_t>(child);
  }
  StoreEntry(heap, index, moving);
}

}  // namespace

SortKey KeyOf(const char* name) {
  SortKey key;
  for (char& c : key.fields) c = ' ';
  int column = 0;
  const char* c = name;
  if (*c == '.') {  // "." and ".." before every name
    for (; *c != '\0' && column < 8; ++c) key.fields[column++] = *c;
    return key;
  }
  for (; *c != '\0' && *c != '.'; ++c)
    if (column < 8) key.fields[column++] = *c;
  // The extension starts at field 8 however short the name is. "A.B" becomes "A", seven spaces,
  // "B", and so orders before "AB", whose second field is a letter against a space.
  if (*c == '.') {
    column = 8;
    for (++c; *c != '\0' && column < 11; ++c) key.fields[column++] = *c;
  }
  return key;
}

int CompareKeys(const SortKey& a, const SortKey& b) {
  for (int i = 0; i < 11; ++i) {
    // Compared unsigned, so that characters from 80h up order after ASCII even where char is
    // signed.
    auto left = static_cast<unsigned char>(a.fields[i]);
    auto right = static_cast<unsigned char>(b.fields[i]);
    if (left != right) return left < right ? -1 : 1;
  }
  return 0;
}

void ClearHeap(EntryHeap* heap) {
  heap->count = 0;
  heap->overflowed = false;
}

void OfferEntry(EntryHeap* heap, const machine::FindData& entry) {
  if (heap->count < heap->capacity) {
    // Sift up from the new last place.
    uint16_t index = heap->count++;
    while (index > 0) {
      uint16_t parent = static_cast<uint16_t>((index - 1) / 2);
      machine::FindData above = EntryAt(*heap, parent);
      if (!OrdersAfter(entry, above)) break;
      StoreEntry(*heap, index, above);
      index = parent;
    }
    StoreEntry(*heap, index, entry);
    return;
  }
  // Set whether the new entry is dropped or pushes out the top: either way one entry is missing
  // from this pass and the caller must make another. With capacity 2 and C, A, B offered, B
  // replaces C; the next pass starts after B and finds C.
  heap->overflowed = true;
  // The zero test comes first because an empty heap has no entry 0 to load.
  if (heap->capacity == 0 || !OrdersAfter(EntryAt(*heap, 0), entry)) return;
  StoreEntry(*heap, 0, entry);
  SiftDown(*heap, 0, heap->count);
}

void SortHeap(EntryHeap* heap) {
  // Each round moves the last-ordering entry behind the shrinking heap. The heap order is gone
  // afterwards, so ClearHeap must come before the next OfferEntry.
  for (uint16_t end = heap->count; end > 1; --end) {
    machine::FindData top = EntryAt(*heap, 0);
    StoreEntry(*heap, 0, EntryAt(*heap, static_cast<uint16_t>(end - 1)));
    StoreEntry(*heap, static_cast<uint16_t>(end - 1), top);
    SiftDown(*heap, 0, static_cast<uint16_t>(end - 1));
  }
}

machine::FindData EntryAt(const EntryHeap& heap, uint16_t index) {
  machine::FindData entry;
  machine::LoadBlock(heap.block, uint32_t{index} * kEntrySize, &entry, kEntrySize);
  return entry;
}

}  // namespace dirsnap
