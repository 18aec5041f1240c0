// The listing file's output: lines gather in a 64 KB block and go to the
// file in large writes. A failed or short write marks the output failed;
// later lines are dropped, and the caller abandons the file.
//
// Part of the freestanding core.
#pragma once

#include <cstdint>

#include "dirsnap/listing_lines.h"
#include "machine/machine.h"

namespace dirsnap {

struct ListingOutput {
  machine::Block block;  // 64 KB
  uint32_t fill = 0;     // bytes waiting in `block`
  machine::Handle handle = 0;
  bool open = false;
  bool failed = false;  // a write failed: nothing more is written
};

// Creates (or empties) the file `name`; false if it cannot be created.
bool CreateListingFile(ListingOutput* output, const char* name);
// Adds a line; writes the block out when 60000 bytes or more wait.
void PutLine(ListingOutput* output, const ListingLine& line);
// Writes what waits and closes the file; false if a write or the close
// failed, now or before.
bool FinishListingFile(ListingOutput* output);
// Closes the file if it is open and deletes it: an incomplete listing would
// make an incomplete reference file without a word.
void DiscardListingFile(ListingOutput* output, const char* name);

}  // namespace dirsnap
