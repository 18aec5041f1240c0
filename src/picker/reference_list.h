// The reference files of the current directory as slots in ListBlock: found,
// sorted, marked. Slot i is the 15 bytes from 15 x i: a name of 1 to 12
// characters, CR, LF and a NUL; the list ends at the first slot whose first
// byte is zero. Bit 7 of a slot's first byte is the highlight mark.
#pragma once

#include <cstdint>

constexpr uint16_t kSlotSize = 15;
// ListBlock holds 4369 slots; one is kept for the end of the list. A
// directory with more matching files lists the first 4368 that DOS finds.
constexpr uint16_t kSlotCapacity = 4368;

enum class FoundFiles : uint8_t { None, One, Several };

// Fills the slots from slot 0 with the plain files matching "VALID*.REF"
// (hidden and system files are not found), in the order DOS finds them,
// and ends the list.
FoundFiles FindReferenceFiles();
// Sorts the filled slots in place by their bytes, unsigned, the CR that ends
// each name included: VALID-1.REF, VALID.REF, VALID1.REF, VALID10.REF, ...
void SortReferenceList();

bool SlotIsEnd(uint16_t slot);
bool SlotIsMarked(uint16_t slot);
void SetSlotMark(uint16_t slot, bool marked);
// The slot's name with the mark cleared, up to its CR, NUL-terminated.
void SlotName(uint16_t slot, char name[kSlotSize + 1]);
