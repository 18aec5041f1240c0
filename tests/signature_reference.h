// The file signature as the reference format defines it, byte by byte: the
// plain reference that the tests hold the signing against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "listing/signature.h"

struct ReferenceSignature {
  uint16_t a = 0, b = 0;
  uint64_t length = 0;
};

inline ReferenceSignature SignBytes(const std::string& bytes) {
  ReferenceSignature sums;
  for (size_t start = 0; start < bytes.size(); start += kChunkSize) {
    size_t n = std::min<size_t>(kChunkSize, bytes.size() - start);
    for (size_t i = 0; i < n; ++i) {
      uint8_t byte = static_cast<uint8_t>(bytes[start + i]);
      sums.a = static_cast<uint16_t>(sums.a + byte);
      sums.b = static_cast<uint16_t>(sums.b + (byte ^ ((n - i) % 256)));
    }
  }
  sums.length = bytes.size();
  return sums;
}
