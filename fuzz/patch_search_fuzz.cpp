// CMDMEND's search for the place to patch, over arbitrary images up to the
// block's 64 KB, against a plain scan of every offset.
#include <cstring>

#include "cmdmend/patch_search.h"
#include "fuzz/fuzz_drive.h"
#include "machine/machine.h"

namespace {

std::string image;
bool found = false;
uint32_t place = 0;

void Search() {
  machine::Block block;
  if (!machine::AllocateBlock(4096, &block)) fuzz::Fail("no block");
  for (size_t at = 0; at < image.size(); at += 60000) {
    size_t count = std::min<size_t>(60000, image.size() - at);
    machine::StoreBlock(block, static_cast<uint32_t>(at), image.data() + at,
                        static_cast<uint16_t>(count));
  }
  found = cmdmend::FindPatchPlace(block, static_cast<uint32_t>(image.size()), &place);
  machine::Exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs are small; the first two bytes spread them over the whole block
  // by repeating them.
  if (size < 2) return 0;
  size_t length = std::min<size_t>(65536, (static_cast<size_t>(data[0]) << 8 | data[1]) + size);
  image.clear();
  if (size == 2) image.assign(length, '\0');
  while (image.size() < length)
    image.append(reinterpret_cast<const char*>(data + 2),
                 std::min(size - 2, length - image.size()));
  headless::RunResult result = fuzz::RunOnDrive(Search);
  fuzz::Check(result.exited, "the search left the run");
  bool plain_found = false;
  uint32_t plain_place = 0;
  for (uint32_t p = 0; p + 16 <= image.size(); ++p) {
    if (memcmp(image.data() + p, cmdmend::kSearchPattern, sizeof cmdmend::kSearchPattern) == 0 &&
        static_cast<uint8_t>(image[p + cmdmend::kTestOffset]) == cmdmend::kTestByte) {
      plain_found = true;
      plain_place = p;
      break;
    }
  }
  fuzz::Check(found == plain_found, "the search and the plain scan disagree on a place");
  if (found) fuzz::Check(place == plain_place, "the search found another place");
  return 0;
}
