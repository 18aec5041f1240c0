// Test fixture for the validation runs: reference files written byte by
// byte (directory lines and records with their signatures) and helpers to
// find the screen at which a text was shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"

namespace validation_test {

// The signature of `bytes` as the reference file stores it: checksum A,
// checksum B and the 48-bit length, ten bytes, low bytes first. Computed
// here on its own, chunk by chunk of 60000 bytes.
inline std::string StoredSignature(const std::string& bytes) {
  uint16_t a = 0;
  uint16_t b = 0;
  for (size_t start = 0; start < bytes.size(); start += 60000) {
    size_t length = std::min<size_t>(60000, bytes.size() - start);
    for (size_t i = 0; i < length; ++i) {
      uint8_t byte = static_cast<uint8_t>(bytes[start + i]);
      a = static_cast<uint16_t>(a + byte);
      b = static_cast<uint16_t>(b + (byte ^ static_cast<uint8_t>(length - i)));
    }
  }
  uint64_t size = bytes.size();
  std::string out;
  for (uint16_t word : {a, b, static_cast<uint16_t>(size), static_cast<uint16_t>(size >> 16),
                        static_cast<uint16_t>(size >> 32)}) {
    out += static_cast<char>(word & 0xFF);
    out += static_cast<char>(word >> 8);
  }
  return out;
}

// "Directory of C:\DOS" and CR LF: the path from column 15.
inline std::string DirectoryLine(const std::string& path, char drive = 'C') {
  return std::string("Directory of ") + drive + ":" + path + "\r\n";
}

// A listing file line: name in columns 0 to 7, extension from 9, the size
// ending in column 25, then a blank and the date and time text from 27,
// as "05-31-94   6:22a".
inline std::string ListingLine(const std::string& name, const std::string& extension, size_t size,
                               const std::string& stamp = "05-31-94   6:22a") {
  std::string line = name;
  line.resize(9, ' ');
  line += extension;
  line.resize(13, ' ');
  std::string digits = std::to_string(size);
  line += std::string(13 - digits.size(), ' ') + digits;
  line += " " + stamp + "\r\n";
  return line;
}

// The record of a file holding `contents`: the listing line with the
// signature in columns 13 to 22.
inline std::string Record(const std::string& name, const std::string& extension,
                          const std::string& contents,
                          const std::string& stamp = "05-31-94   6:22a") {
  std::string line = ListingLine(name, extension, contents.size(), stamp);
  return line.replace(13, 10, StoredSignature(contents));
}

// The first recorded screen (at a key wait) that shows `text`, or nullptr.
inline const headless::Screen* FirstScreenWith(const headless::RunResult& result,
                                               const std::string& text) {
  for (const headless::Screen& screen : result.screens)
    if (screen.FindRow(text) >= 0) return &screen;
  return nullptr;
}

// Index of that screen, or -1.
inline int IndexOfScreenWith(const headless::RunResult& result, const std::string& text,
                             size_t from = 0) {
  for (size_t i = from; i < result.screens.size(); ++i)
    if (result.screens[i].FindRow(text) >= 0) return static_cast<int>(i);
  return -1;
}

}  // namespace validation_test
