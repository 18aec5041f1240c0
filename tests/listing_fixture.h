// Helpers for the listing, reference-file and picker tests: listing lines in
// the DIR layout, the reference records they must become (with a signature
// computed here, independently of the program), and the core's state set up
// for a plain function run in a scenario.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"

namespace fixture {

// "Directory of C:" and the path, CR LF: the path begins in column 15.
inline std::string DirLine(const std::string& path) { return "Directory of C:" + path + "\r\n"; }

// A file line as DIR writes it: name (0-7), extension (9-11), the size
// right-aligned to column 25, the date in 27-34, the time in 37-42, CR LF
// in 43 and 44: 45 bytes.
inline std::string FileLine(const std::string& name, const std::string& extension,
                            const std::string& size = "12,345",
                            const std::string& date = "03-15-96",
                            const std::string& time = "10:42a") {
  std::string line =
      name + std::string(9 - name.size(), ' ') + extension + std::string(4 - extension.size(), ' ');
  line += std::string(13 - size.size(), ' ') + size + " " + date + "  " + time + "\r\n";
  return line;
}

// A subdirectory entry: "<DIR>" in columns 13 to 17.
inline std::string SubdirectoryLine(const std::string& name) {
  return name + std::string(13 - name.size(), ' ') + "<DIR>        03-15-96  10:42a\r\n";
}

struct TestSignature {
  uint16_t a = 0;
  uint16_t b = 0;
  uint64_t length = 0;
};

// Checksum A, checksum B (the countdown starting again every 60000 bytes)
// and the length.
inline TestSignature SignatureOf(const std::string& contents) {
  TestSignature s;
  for (size_t start = 0; start < contents.size(); start += 60000) {
    size_t n = std::min<size_t>(60000, contents.size() - start);
    for (size_t i = 0; i < n; ++i) {
      uint8_t byte = static_cast<uint8_t>(contents[start + i]);
      s.a = static_cast<uint16_t>(s.a + byte);
      s.b = static_cast<uint16_t>(s.b + (byte ^ static_cast<uint8_t>(n - i)));
    }
  }
  s.length = contents.size();
  return s;
}

// The record a file line becomes for a file holding `contents`.
inline std::string RecordOf(std::string line, const std::string& contents) {
  TestSignature s = SignatureOf(contents);
  uint16_t words[5] = {s.a, s.b, static_cast<uint16_t>(s.length),
                       static_cast<uint16_t>(s.length >> 16),
                       static_cast<uint16_t>(s.length >> 32)};
  for (int i = 0; i < 5; ++i) {
    line[13 + 2 * i] = static_cast<char>(words[i] & 0xFF);
    line[14 + 2 * i] = static_cast<char>(words[i] >> 8);
  }
  return line;
}

// The state SigwardMain sets up before its main loop, for a plain function:
// blocks taken, the writer set up, CurrentPath the root.
inline void StartCore() {
  State = ProgramState{};
  console::DetectAdapter();
  machine::AllocateBlock(4096, &State.ReadBlock);
  machine::AllocateBlock(4096, &State.OutputBlock);
  machine::AllocateBlock(4096, &State.ListBlock);
  machine::AllocateBlock((30000 + 15) / 16, &State.WindowBlock);
  machine::FillBlock(State.ListBlock, 0, 0, 64000);
  State.CurrentPath[0] = '\\';
}

}  // namespace fixture
