// What real disks and users give the programs: listings and reference files
// of garbage, overlong lines, NUL bytes, lone CRs, a reference file cut off
// mid-record or one that is a renamed text file, names at and beyond the
// longest typed and command lines, overlong directory paths and names made
// of terminal control codes. Each has one clear outcome, and every run ends
// with every file closed and nothing changed on the drive but its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listing_fixture.h"
#include "machine/headless/scenario.h"
#include "shell/program_state.h"
#include "shell/sigward.h"
#include "validation_fixture.h"

namespace {

using fixture::DirLine;
using fixture::FileLine;
using fixture::RecordOf;
using headless::RunResult;
using headless::Scenario;

constexpr char kCreate[] = "CB1{Enter}";
constexpr char kValidate[] = "V{Enter}1B";

// Bytes 0 to 255 over and over, with no LF among the first 10: no line
// format at all.
std::string Garbage(size_t size) {
  std::string bytes;
  for (size_t i = 0; bytes.size() < size; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  return bytes;
}

std::string Summary(const RunResult& result) {
  const headless::Screen* summary = validation_test::FirstScreenWith(result, "PRESS ANY KEY");
  return summary ? summary->Dump() : "";
}

// A drive with two files and their records.
struct Drive {
  Scenario drive;
  std::string reference;
  Drive() {
    drive.WriteFile("A.TXT", "abc");
    drive.WriteFile("DOS/B.COM", std::string(5000, 'b'));
    reference = DirLine("\\") + RecordOf(FileLine("A", "TXT"), "abc") + DirLine("\\DOS") +
                RecordOf(FileLine("B", "COM"), std::string(5000, 'b'));
  }
  void ExpectFilesUntouched() const {
    EXPECT_EQ(drive.ReadFile("A.TXT"), "abc");
    EXPECT_EQ(drive.ReadFile("DOS/B.COM"), std::string(5000, 'b'));
  }
};

TEST(BadListing, EveryListingEndsInTheSummaryWithTheLinesItCouldUse) {
  struct Case {
    const char* what;
    std::string listing;
    std::string reference;  // what VALID1.REF must hold
  } cases[] = {
      {"binary garbage", Garbage(70000), ""},
      {"a 1 MB line, then a usable one",
       std::string(1 << 20, 'x') + "\r\n" + DirLine("\\") + FileLine("A", "TXT"),
       DirLine("\\") + RecordOf(FileLine("A", "TXT"), "abc")},
      // What follows the first 64 KiB of a line is not taken as a line of
      // its own: the file line after it is read as after any line that is
      // no directory line, in the directory where the walk stands.
      {"a line of 64 KiB that ends like a directory line",
       std::string(1 << 16, 'x') + DirLine("\\DOS") + FileLine("A", "TXT"),
       RecordOf(FileLine("A", "TXT"), "abc")},
      {"NUL bytes in the lines",
       std::string(300, '\0') + "\n" + DirLine("\\") + std::string("\0\0\0", 3) + "\r\n" +
           FileLine("A", "TXT"),
       DirLine("\\") + RecordOf(FileLine("A", "TXT"), "abc")},
      {"CR without LF",
       DirLine("\\").substr(0, 16) + "\r" + FileLine("A", "TXT").substr(0, 43) + "\r", ""},
      {"a 300-character directory path",
       DirLine("\\" + std::string(299, 'D')) + FileLine("A", "TXT") + DirLine("\\") +
           FileLine("A", "TXT"),
       DirLine("\\") + RecordOf(FileLine("A", "TXT"), "abc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drive d;
    d.drive.WriteFile("DIR_FILS.LST", c.listing);
    d.drive.Keys(std::string(kCreate) + std::string(60, ' ') + "kX");
    RunResult result = d.drive.Run(SigwardMain);
    EXPECT_TRUE(result.exited) << result.last.Dump();
    EXPECT_EQ(result.open_handles, 0);
    EXPECT_NE(Summary(result), "") << result.last.Dump();
    EXPECT_EQ(d.drive.ReadFile("VALID1.REF"), c.reference);
    d.ExpectFilesUntouched();
  }
}

TEST(BadReferenceFile, EveryReferenceFileEndsInTheSummaryWithItsCounts) {
  Drive sample;
  struct Case {
    const char* what;
    std::string reference;
    std::vector<std::string> rows;  // the result page from row 2
  } cases[] = {
      {"binary garbage", Garbage(70000), {}},
      {"cut off in the middle of its last record",
       sample.reference.substr(0, sample.reference.size() - 20),
       {}},
      // Its lines are taken as records: the first names "This.ot" (columns
      // 0 to 3 and 9 to 11); the second's LF lies inside the first 40 bytes
      // of the record that it begins, so it ends the file.
      {"a text file renamed",
       "This is not a reference file.\r\nIt has two lines.\r\n",
       {"\"This.ot\" Unfound \\"}},
      {"a 1 MB record", DirLine("\\") + std::string(1 << 20, 'x') + "\r\n", {}},
      {"NUL bytes and lone CRs", std::string(50, '\0') + "\r\r\r" + sample.reference, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drive d;
    d.drive.WriteFile("VALID1.REF", c.reference);
    d.drive.Keys(std::string(kValidate) + std::string(60, ' ') + "k{Esc}X");
    RunResult result = d.drive.Run(SigwardMain);
    EXPECT_TRUE(result.exited) << result.last.Dump();
    EXPECT_EQ(result.open_handles, 0);
    const headless::Screen* page = validation_test::FirstScreenWith(result, "space bar for report");
    ASSERT_NE(page, nullptr) << result.last.Dump();
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(page->Text(2 + i), c.rows[i]);
    EXPECT_EQ(page->Text(2 + c.rows.size()), "") << page->Dump();
    EXPECT_NE(Summary(result), "");
    EXPECT_EQ(d.drive.ReadFile("VALID1.REF"), c.reference);
    d.ExpectFilesUntouched();
  }
}

}  // namespace

namespace {

// A file line whose name is terminal control codes names no host file (no
// 8.3 name holds them): it is listed as missing, its bytes stored in the
// screen cells as characters, not acted on; the terminal shows every cell
// as a glyph (see the code page test), so nothing reaches it as control.
TEST(BadListing, ControlCodesInANameAreListedAsCharacters) {
  Drive d;
  std::string name = "\x1b[2J\x07\x08";
  d.drive.WriteFile("DIR_FILS.LST", DirLine("\\") + FileLine(name, "\x1b\x09\x0c"));
  d.drive.Keys(std::string(kCreate) + " kX");
  RunResult result = d.drive.Run(SigwardMain);
  const headless::Screen* page = validation_test::FirstScreenWith(result, "space bar for report");
  ASSERT_NE(page, nullptr) << result.last.Dump();
  EXPECT_EQ(page->Text(2), "\"" + name + ".\x1b\x09\x0c\" Unfound \\") << page->Dump();
  EXPECT_EQ(page->CursorRow(), 25);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.open_handles, 0);
  EXPECT_EQ(d.drive.ReadFile("VALID1.REF"), DirLine("\\"));
}

// The longest line the editor takes is 159 characters: each key beyond
// them rings the bell and is dropped, at every prompt that reads a line.
TEST(TypedNames, OnlyTheFirst159CharactersAreTaken) {
  struct Case {
    const char* what;
    std::string keys;  // up to the prompt
    char typed;
  } cases[] = {
      {"the path of run 2", "V{Enter}2B", 'q'},
      {"the report's name", "V{Enter}51", 'q'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drive d;
    d.drive.WriteFile("VALID1.REF", d.reference);
    d.drive.Keys(c.keys + "\\" + std::string(164, c.typed) + "{Esc}");
    RunResult result = d.drive.Run(SigwardMain);
    EXPECT_EQ(result.bells, 6);
    const headless::Screen& prompt = result.screens.at(result.screens.size() - 2);
    std::string shown = prompt.Dump();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), c.typed), 158) << shown;
    EXPECT_EQ(result.open_handles, 0);
    d.ExpectFilesUntouched();
  }
}

}  // namespace
