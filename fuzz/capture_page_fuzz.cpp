// The report's row rule: CapturePage over arbitrary screens (characters and
// attributes from the input), many pages in a row so that the block is
// written out on the way, against a plain model of the rule: row 2 and the
// rows after it up to one that begins with a space (unless the row before
// is filled to its last column: then it is taken, or passed over when
// blank), each up to its first pair of adjacent spaces (the first kept),
// blinking letters upper-cased, then CR LF.
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "fuzz/fuzz_drive.h"
#include "listing/reference_writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "validation/report_file.h"

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
std::string input;
int pages = 0;
std::string expected;

uint16_t CellAt(int row, int column) {
  size_t at = 2 * static_cast<size_t>(row * kColumns + column) % (input.size() - 1);
  return static_cast<uint16_t>(static_cast<uint8_t>(input[1 + at]) |
                               static_cast<uint8_t>(input[1 + (at + 1) % (input.size() - 1)]) << 8);
}

std::string ModelRow(int row) {
  std::string text;
  bool after_space = false;
  for (int column = 0; column < kColumns; ++column) {
    uint16_t cell = CellAt(row, column);
    uint8_t character = static_cast<uint8_t>(cell);
    if (character == ' ' && after_space) break;
    after_space = character == ' ';
    if (cell & 0x8000) character = console::UpperCase(character);
    text += static_cast<char>(character);
  }
  return text + "\r\n";
}

void Capture() {
  fuzz::StartCore();
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      machine::StoreVideoCell(State.VideoSegment,
                              static_cast<uint16_t>((row * kColumns + column) * 2),
                              CellAt(row, column));
  CreateOutputFile("REPORT.TXT");
  State.Run.ReportStarted = true;
  for (int page = 0; page < pages; ++page) CapturePage();
  FlushOutput();
  CloseOutput();
  machine::Exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  input.assign(reinterpret_cast<const char*>(data), size);
  // Up to 80 pages: enough rows to write the block out more than once.
  pages = 1 + data[0] % 80;
  auto character = [](int row, int column) { return static_cast<uint8_t>(CellAt(row, column)); };
  std::string page = ModelRow(2);
  for (int row = 3; row < kRows; ++row) {
    if (character(row, 0) == ' ') {
      if (character(row - 1, kColumns - 1) == ' ') break;
      bool blank = true;
      for (int column = 0; column < kColumns; ++column)
        blank = blank && character(row, column) == ' ';
      if (blank) continue;
    }
    page += ModelRow(row);
  }
  expected.clear();
  for (int i = 0; i < pages; ++i) expected += page;
  headless::RunResult result = fuzz::RunOnDrive(Capture);
  fuzz::Check(result.exited, "the capture left the run");
  fuzz::Check(fuzz::Drive().ReadFile("REPORT.TXT") == expected, "report differs from the model");
  return 0;
}
