// The portable file signing: chunk by chunk through ReadFile and a plain
// byte loop. It is what a back end without a faster way uses (DOS), and
// what the headless machine signs with when reads are to fail, so that
// every chunk read can be failed or cut short.
#include "machine/machine.h"

namespace machine {
namespace {

// Bytes summed at a time: LoadBlock copies them out of a far block.
constexpr uint16_t kPiece = 256;

// Reads up to `chunk` bytes into `block`, continuing while a read comes back
// short but not empty. `*length` is what the chunk holds.
bool ReadWholeChunk(Handle handle, Block block, uint16_t chunk, uint16_t* length) {
  *length = 0;
  while (*length < chunk) {
    uint16_t done = 0;
    if (!ReadFile(handle, block, *length, static_cast<uint16_t>(chunk - *length), &done))
      return false;
    if (done == 0) break;  // the end of the file
    *length = static_cast<uint16_t>(*length + done);
  }
  return true;
}

}  // namespace

void SumCountdown(const uint8_t* bytes, uint16_t count, uint8_t countdown, SignatureSums* sums) {
  uint16_t sum_a = sums->checksum_a;
  uint16_t sum_b = sums->checksum_b;
  for (uint16_t i = 0; i < count; ++i) {
    sum_a = static_cast<uint16_t>(sum_a + bytes[i]);
    sum_b = static_cast<uint16_t>(sum_b + (bytes[i] ^ countdown));
    --countdown;
  }
  sums->checksum_a = sum_a;
  sums->checksum_b = sum_b;
}

void AddLength(SignatureSums* sums, uint32_t count) {
  uint32_t low = uint32_t{sums->length[0]} + (count & 0xFFFF);
  uint32_t middle = uint32_t{sums->length[1]} + (count >> 16) + (low >> 16);
  sums->length[0] = static_cast<uint16_t>(low);
  sums->length[1] = static_cast<uint16_t>(middle);
  sums->length[2] = static_cast<uint16_t>(sums->length[2] + (middle >> 16));
}

bool SignFileByChunks(Handle handle, Block block, uint16_t chunk, SignatureSums* sums) {
  for (;;) {
    uint16_t length = 0;
    if (!ReadWholeChunk(handle, block, chunk, &length)) return false;
    sums->last_chunk = length;
    AddLength(sums, length);
    // The countdown of a chunk's first byte is the chunk's length.
    uint8_t countdown = static_cast<uint8_t>(length);
    uint8_t piece[kPiece];
    for (uint16_t start = 0; start < length; start = static_cast<uint16_t>(start + kPiece)) {
      uint16_t count = length - start < kPiece ? static_cast<uint16_t>(length - start) : kPiece;
      LoadBlock(block, start, piece, count);
      SumCountdown(piece, count, countdown, sums);
      countdown = static_cast<uint8_t>(countdown - count);
    }
    if (length < chunk) return true;
  }
}

}  // namespace machine
