// The search for the place to patch.
//
// The image is one contiguous run of bytes (full chunks lie back to back in
// the block), so the search scans it as a whole and chunk boundaries need no
// handling of their own. It reads the block through a small window: windows
// overlap by the 15 bytes that a place needs beyond its first one, so every
// place lies whole inside one window.
#include "cmdmend/patch_search.h"

#include <cstring>

namespace cmdmend {
namespace {

constexpr uint32_t kPlaceBytes = kTestOffset + 1;
constexpr uint32_t kWindowBytes = 256;
static_assert(sizeof kSearchPattern + 4 == kPlaceBytes);

bool IsPlace(const uint8_t* bytes) {
  return std::memcmp(bytes, kSearchPattern, sizeof kSearchPattern) == 0 &&
         bytes[kTestOffset] == kTestByte;
}

}  // namespace

bool FindPatchPlace(machine::Block image, uint32_t length, uint32_t* place) {
  uint8_t window[kWindowBytes];
  for (uint32_t start = 0; start + kPlaceBytes <= length;
       start += kWindowBytes - (kPlaceBytes - 1)) {
    uint32_t count = length - start < kWindowBytes ? length - start : kWindowBytes;
    machine::LoadBlock(image, start, window, static_cast<uint16_t>(count));
    for (uint32_t p = 0; p + kPlaceBytes <= count; ++p) {
      if (window[p] == kSearchPattern[0] && IsPlace(window + p)) {
        *place = start + p;
        return true;
      }
    }
  }
  return false;
}

}  // namespace cmdmend
