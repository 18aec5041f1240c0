// The line reader in text and record mode over arbitrary bytes, checked line
// by line against a plain model of both modes. The first byte picks the mode
// and whether the bytes follow a filler that puts them across the end of the
// first 30000-byte window (the next two bytes say where).
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_drive.h"
#include "listing/line_buffer.h"
#include "listing/line_reader.h"
#include "machine/machine.h"
#include "shell/program_state.h"

namespace {

bool record_mode = false;
std::vector<std::string> delivered;

// The lines the reader must deliver, whole (before any cut).
std::vector<std::string> ModelLines(const std::string& file, bool record) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    size_t head = 0;
    if (record) {
      if (file.size() - at < 2) break;
      head = file[at + 1] == 'i' ? 2 : kRecordHead;
      if (file.size() - at < head) break;
    }
    size_t lf = file.find('\n', at + head);
    if (lf == std::string::npos) break;
    lines.push_back(file.substr(at, lf + 1 - at));
    at = lf + 1;
  }
  return lines;
}

// What LineBuffer holds of a line: a line longer than the buffer keeps its
// first bytes and ends with CR LF.
std::string Delivered(const std::string& line) {
  if (line.size() <= kLineCapacity) return line;
  return line.substr(0, kLineCapacity - 2) + "\r\n";
}

void ReadAll() {
  fuzz::StartCore();
  if (!OpenList("INPUT.LST")) fuzz::Fail("the input cannot be opened");
  FillWindow();
  while (record_mode ? NextRecordLine() : NextTextLine())
    delivered.emplace_back(reinterpret_cast<const char*>(State.LineBuffer), kLineCapacity);
  CloseList();
  machine::Exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  record_mode = data[0] & 1;
  std::string file;
  if (data[0] & 2) {
    // Filler lines of 100 bytes, then the bytes from 29700 to 30299.
    size_t filler = 29700 + ((data[1] << 8 | data[2]) % 600);
    for (size_t i = 0; i < filler; ++i) file += (i % 100 == 99) ? '\n' : 'F';
  }
  file.append(reinterpret_cast<const char*>(data + 3), size - 3);
  fuzz::Drive().WriteFile("INPUT.LST", file);
  delivered.clear();
  headless::RunResult result = fuzz::RunOnDrive(ReadAll);
  fuzz::Check(result.exited && result.exit_code == 0, "the reader left the run");
  fuzz::Check(result.open_handles == 0, "a handle stays open");
  std::vector<std::string> expected = ModelLines(file, record_mode);
  fuzz::Check(delivered.size() == expected.size(), "line count differs from the model");
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string want = Delivered(expected[i]);
    fuzz::Check(delivered[i].compare(0, want.size(), want) == 0, "line differs from the model");
  }
  return 0;
}
