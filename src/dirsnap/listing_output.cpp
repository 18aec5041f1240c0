// The listing file's output block (listing_output.h).
#include "dirsnap/listing_output.h"

namespace dirsnap {
namespace {

// The fill is below 60000 before a line of at most 256 bytes is added, so it stays within the 64
// KB block and the 16-bit count of WriteFile.
constexpr uint32_t kWriteThreshold = 60000;

void WriteWaiting(ListingOutput* output) {
  if (output->fill == 0 || output->failed) return;
  uint16_t count = static_cast<uint16_t>(output->fill);
  uint16_t done = 0;
  // DOS reports a full disk as a successful write of fewer bytes, so the count is compared too.
  if (!machine::WriteFile(output->handle, output->block, 0, count, &done) || done != count)
    output->failed = true;
  output->fill = 0;
}

}  // namespace

bool CreateListingFile(ListingOutput* output, const char* name) {
  output->fill = 0;
  output->failed = false;
  output->open = machine::CreateFile(name, &output->handle);
  return output->open;
}

void PutLine(ListingOutput* output, const ListingLine& line) {
  // Once a write has failed, later lines are dropped; the walk polls the flag to stop early.
  if (output->failed) return;
  machine::StoreBlock(output->block, output->fill, line.text, line.length);
  output->fill += line.length;
  if (output->fill >= kWriteThreshold) WriteWaiting(output);
}

bool FinishListingFile(ListingOutput* output) {
  // The rest must go out before the close. A failed close also counts as a failed listing.
  WriteWaiting(output);
  if (output->open) {
    if (machine::CloseFile(output->handle)) {
      output->open = false;
    } else {
      output->failed = true;  // still open: DiscardListingFile closes it again
    }
  }
  return !output->failed;
}

void DiscardListingFile(ListingOutput* output, const char* name) {
  if (output->open) machine::CloseFile(output->handle);
  output->open = false;
  output->fill = 0;
  machine::DeleteFile(name);  // its failure leaves nothing more to do
}

}  // namespace dirsnap
