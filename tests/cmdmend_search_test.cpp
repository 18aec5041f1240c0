// The search for CMDMEND's patch place, against a plain reference scan: the
// first offset whose 12 pattern bytes match and whose byte at offset 15 is
// 10h, within the image's length.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cmdmend/fixer_state.h"
#include "cmdmend/patch_search.h"
#include "machine/headless/scenario.h"
#include "machine/machine.h"

namespace {

using cmdmend::kChunkBytes;
using cmdmend::kImageBytes;

// The start of the block, of which the first `length` bytes are the image.
// The 64 bytes behind the image may complete a place, so a search that reads
// past the end gives a wrong answer; the rest of the block is zero.
struct Image {
  Image(std::string text, uint32_t image_length)
      : label(std::move(text)),
        bytes(image_length + 64 < kImageBytes ? image_length + 64 : kImageBytes, 0),
        length(image_length) {}
  std::string label;
  std::vector<uint8_t> bytes;
  uint32_t length;
};

// 16 bytes: the pattern, the call's displacement, one byte, the test byte.
std::vector<uint8_t> Place(uint8_t test_byte = 0x10) {
  std::vector<uint8_t> place(std::begin(cmdmend::kSearchPattern),
                             std::end(cmdmend::kSearchPattern));
  place.insert(place.end(), {0x34, 0x12, 0x90, test_byte});
  return place;
}

void Plant(Image& image, uint32_t at, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size() && at + i < image.bytes.size(); ++i)
    image.bytes[at + i] = bytes[i];
}

std::optional<uint32_t> ReferenceScan(const Image& image) {
  const std::vector<uint8_t> place = Place();
  for (uint32_t p = 0; p + 16 <= image.length; ++p) {
    if (std::memcmp(&image.bytes[p], place.data(), 12) == 0 && image.bytes[p + 15] == 0x10)
      return p;
  }
  return std::nullopt;
}

// Handed to and from the program run in the scenario.
std::vector<Image> images;
std::vector<std::optional<uint32_t>> results;

void SearchAllImages() {
  machine::Block block;
  machine::AllocateBlock(cmdmend::kImageParagraphs, &block);
  for (const Image& image : images) {
    machine::FillBlock(block, 0, 0, kImageBytes);
    for (uint32_t offset = 0; offset < image.bytes.size(); offset += 0x8000) {
      uint32_t count = image.bytes.size() - offset < 0x8000 ? image.bytes.size() - offset : 0x8000;
      machine::StoreBlock(block, offset, &image.bytes[offset], static_cast<uint16_t>(count));
    }
    uint32_t place = 0;
    bool found = cmdmend::FindPatchPlace(block, image.length, &place);
    results.push_back(found ? std::optional<uint32_t>(place) : std::nullopt);
  }
}

void SearchImages() {
  results.clear();
  headless::Scenario drive;
  drive.Run(SearchAllImages);
}

std::string Shown(std::optional<uint32_t> place) { return place ? std::to_string(*place) : "none"; }

TEST(PatchSearch, FindsTheFirstPlaceThatPassesItsTest) {
  constexpr uint32_t kBoundary = kChunkBytes;
  auto image = [](std::string label, uint32_t length) { return Image(label, length); };
  struct Case {
    Image image;
    std::optional<uint32_t> expected;
  };
  std::vector<Case> cases;
  cases.push_back({image("empty", 0), std::nullopt});
  {
    Case c{image("test byte not 10h, then a good place", 4000), 3000};
    Plant(c.image, 100, Place(0x11));
    Plant(c.image, 3000, Place());
    cases.push_back(c);
  }
  {
    Case c{image("overlapping starts: 8B 8B D4 ...", 4000), 201};
    Plant(c.image, 200, {0x8B});
    Plant(c.image, 201, Place());
    cases.push_back(c);
  }
  {
    Case c{image("pattern across the chunk boundary", 200000), kBoundary - 5};
    Plant(c.image, kBoundary - 5, Place());
    cases.push_back(c);
  }
  {
    Case c{image("only the test byte in the next chunk", 200000), kBoundary - 15};
    Plant(c.image, kBoundary - 15, Place());
    cases.push_back(c);
  }
  {
    Case c{image("failed test across the boundary, then a good place", 200000), kBoundary + 2};
    Plant(c.image, kBoundary - 5, Place(0x00));
    Plant(c.image, kBoundary + 2, Place());
    cases.push_back(c);
  }
  {
    Case c{image("place ends on the last byte", 5000), 5000 - 16};
    Plant(c.image, 5000 - 16, Place());
    cases.push_back(c);
  }
  {
    Case c{image("test byte one past the end", 5000), std::nullopt};
    Plant(c.image, 5000 - 15, Place());
    cases.push_back(c);
  }
  {
    Case c{image("full block, place at its very end", kImageBytes), kImageBytes - 16};
    Plant(c.image, kImageBytes - 16, Place());
    cases.push_back(c);
  }
  images.clear();
  for (const Case& c : cases) images.push_back(c.image);
  SearchImages();
  ASSERT_EQ(results.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Shown(results[i]), Shown(cases[i].expected)) << cases[i].image.label;
    EXPECT_EQ(Shown(results[i]), Shown(ReferenceScan(cases[i].image))) << cases[i].image.label;
  }
}

// The search reads the block through a window; a lone place at each offset
// of a few windows shows that no offset between them is skipped.
TEST(PatchSearch, FindsALonePlaceAtEveryOffset) {
  images.clear();
  for (uint32_t at = 0; at + 16 <= 1200; ++at) {
    Image made("place at " + std::to_string(at), 1200);
    Plant(made, at, Place());
    images.push_back(std::move(made));
  }
  SearchImages();
  ASSERT_EQ(results.size(), images.size());
  for (uint32_t at = 0; at < images.size(); ++at) EXPECT_EQ(Shown(results[at]), Shown(at));
}

// Random images: decoys (pattern prefixes, failed tests, runs of 8Bh) and
// places anywhere, around the chunk boundaries and around the end.
TEST(PatchSearch, AgreesWithAPlainScanOnRandomImages) {
  std::mt19937 random(20261223);
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  images.clear();
  for (int n = 0; n < 400; ++n) {
    uint32_t length;
    switch (below(4)) {
      case 0:
        length = below(64);
        break;
      case 1:
        length = kChunkBytes * (1 + below(4)) + below(40) - 20;
        break;
      case 2:
        length = kImageBytes - below(40);
        break;
      default:
        length = below(kImageBytes + 1);
        break;
    }
    Image made("image " + std::to_string(n) + " of " + std::to_string(length) + " bytes", length);
    // Filler from few values, so that partial matches are common.
    const uint8_t alphabet[] = {0x00, 0x10, 0x8B, 0xD4, 0xB9, 0x4E, 0xE8, 0x16};
    for (uint8_t& byte : made.bytes) byte = alphabet[below(sizeof alphabet)];
    auto somewhere = [&]() -> uint32_t {
      uint32_t span = made.length + 32;
      switch (below(3)) {
        case 0:
          return kChunkBytes * (1 + below(4)) - below(20);
        case 1:
          return made.length > 20 ? made.length - below(20) : below(span);
        default:
          return below(span);
      }
    };
    for (uint32_t k = below(12); k > 0; --k) {
      std::vector<uint8_t> place = Place(below(3) == 0 ? 0x10 : static_cast<uint8_t>(below(256)));
      switch (below(3)) {
        case 0:
          place.resize(1 + below(16));
          break;  // a prefix
        case 1:
          place[1 + below(11)] ^= 0x01;
          break;  // one byte wrong
        default:
          break;
      }
      Plant(made, somewhere(), place);
    }
    if (below(2) == 0) Plant(made, somewhere(), Place());
    images.push_back(std::move(made));
  }
  SearchImages();
  ASSERT_EQ(results.size(), images.size());
  int found = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    std::optional<uint32_t> expected = ReferenceScan(images[i]);
    found += expected.has_value();
    EXPECT_EQ(Shown(results[i]), Shown(expected)) << images[i].label;
  }
  // The mix must hold both outcomes in numbers, or the comparison proves little.
  EXPECT_GT(found, 100);
  EXPECT_LT(found, 300);
}

}  // namespace
