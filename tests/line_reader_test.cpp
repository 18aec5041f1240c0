// The line reader over real files: lines cut across window boundaries, the
// end of the file at a window boundary, record mode with LF and CR inside
// the signature, overlong lines, and the current directory after a refill.
#include "listing/line_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "listing_fixture.h"
#include "machine/headless/scenario.h"

namespace {

using headless::Scenario;

// What the plain functions found; globals, since Exit leaves their frames
// without running destructors.
std::vector<std::string> delivered;
std::string directory_after;
bool record_mode = false;

// The delivered line: up to its LF, which a record has at column 40 or later.
std::string DeliveredLine() {
  bool record = record_mode && State.LineBuffer[1] != 'i';
  const uint8_t* start = State.LineBuffer + (record ? kRecordHead : 0);
  const void* line_feed =
      std::memchr(start, '\n', sizeof State.LineBuffer - (start - State.LineBuffer));
  if (line_feed == nullptr) return "<no LF>";
  size_t length = static_cast<const uint8_t*>(line_feed) - State.LineBuffer + 1;
  return std::string(reinterpret_cast<const char*>(State.LineBuffer), length);
}

void ReadAllLines() {
  fixture::StartCore();
  delivered.clear();
  if (!OpenList("LIST.TXT")) machine::Exit(1);
  FillWindow();
  while (record_mode ? NextRecordLine() : NextTextLine()) delivered.push_back(DeliveredLine());
  machine::Exit(0);
}

// The lines a reader must deliver, worked out from the bytes: a record's LF
// is the first at or after column 40; a line without LF is not delivered;
// a line of more than 264 bytes keeps 262 and ends with CR LF.
std::vector<std::string> ExpectedLines(const std::string& bytes, bool record) {
  std::vector<std::string> lines;
  size_t position = 0;
  while (position < bytes.size()) {
    size_t from = position;
    if (record) {
      if (bytes.size() - position < 2) break;
      if (bytes[position + 1] != 'i') from = position + 40;
    }
    size_t line_feed = from < bytes.size() ? bytes.find('\n', from) : std::string::npos;
    if (line_feed == std::string::npos) break;
    std::string line = bytes.substr(position, line_feed + 1 - position);
    if (line.size() > 264) line = line.substr(0, 262) + "\r\n";
    lines.push_back(line);
    position = line_feed + 1;
  }
  return lines;
}

// Deterministic lines of 1 to `longest` bytes; text lines hold no LF before
// their end, records any byte in columns 2 to 39.
std::string MakeLines(size_t total, size_t longest, bool record, uint32_t seed = 7) {
  std::string bytes;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  while (bytes.size() < total) {
    size_t length = 1 + next() % longest;
    std::string line;
    for (size_t i = 0; i < length; ++i) {
      char c = static_cast<char>(' ' + next() % 90);
      if (record && i >= 2 && i < 40 && next() % 4 == 0) c = (next() % 2) ? '\n' : '\r';
      line += c;
    }
    if (record && next() % 5 == 0) line[1] = 'i';
    if (record && line[1] != 'i' && line.size() < 40) line.resize(40, 'x');
    bytes += line + "\r\n";
  }
  return bytes;
}

struct ReaderCase {
  const char* what;
  std::string bytes;
  bool record;
};

TEST(LineReader, DeliversEveryWholeLineAcrossWindowsInBothModes) {
  std::string exact = MakeLines(29000, 80, false);
  exact.resize(29998, 'y');
  exact += "\r\n";  // exactly one window, ending with a line
  std::string two_windows = exact + exact;
  const ReaderCase cases[] = {
      {"empty file", "", false},
      {"lines spanning two window boundaries", MakeLines(75000, 120, false), false},
      {"a file of exactly 30000 bytes", exact, false},
      {"a file of exactly 60000 bytes", two_windows, false},
      {"last line without LF", "FIRST\r\nSECOND\r\nTAIL WITHOUT END", false},
      {"lines longer than LineBuffer",
       "A" + std::string(300, 'b') + "\r\nSHORT\r\n" + std::string(263, 'c') + "\n" +
           std::string(264, 'd') + "\n",
       false},
      {"records with LF and CR in their signature", MakeLines(70000, 90, true, 11), true},
      {"a record cut by the end of the file", "AB" + std::string(20, '\n'), true},
      {"an overlong record", "X " + std::string(38, '\n') + std::string(400, 'z') + "\r\n", true},
  };
  ASSERT_EQ(exact.size(), 30000u);
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario drive;
    drive.WriteFile("LIST.TXT", c.bytes);
    record_mode = c.record;
    headless::RunResult result = drive.Run(ReadAllLines);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 0);
    std::vector<std::string> expected = ExpectedLines(c.bytes, c.record);
    ASSERT_EQ(delivered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(delivered[i], expected[i]) << "line " << i;
  }
}

TEST(LineReader, ARecordWithLineFeedsInItsSignatureComesWhole) {
  std::string record = "AB       TXT \n\r\n\r\n\n\n\r\r\n  3 03-15-96  10:42a\r\n";
  ASSERT_GE(record.size(), 41u);
  Scenario drive;
  drive.WriteFile("LIST.TXT", "Directory of C:\\\r\n" + record);
  record_mode = true;
  drive.Run(ReadAllLines);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0], "Directory of C:\\\r\n");
  EXPECT_EQ(delivered[1], record);
}

TEST(LineReader, ARefillChangesBackToCurrentPath) {
  Scenario drive;
  drive.MakeDirectory("SUB");
  drive.WriteFile("LIST.TXT", std::string(29990, 'a') + "\r\n" + std::string(20, 'b') + "\r\n");
  drive.Run(+[] {
    fixture::StartCore();
    std::strcpy(State.CurrentPath, "\\SUB");
    OpenList("LIST.TXT");
    FillWindow();
    NextTextLine();  // ends inside the first window
    char path[64];
    machine::GetCurrentDirectory(path);
    directory_after = std::string("before:") + path;
    NextTextLine();  // spans into the second window
    machine::GetCurrentDirectory(path);
    directory_after += std::string(" after:") + path;
    machine::Exit(0);
  });
  EXPECT_EQ(directory_after, "before: after:SUB");
}

}  // namespace
