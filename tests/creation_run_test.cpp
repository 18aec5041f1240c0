// The creation run end to end: main-menu key C, the Create menu, the name
// prompt and the walk over "DIR_FILS.LST", checked byte for byte against the
// reference file worked out here, and every way the run can end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "listing/line_reader.h"
#include "listing_fixture.h"
#include "machine/headless/scenario.h"
#include "shell/sigward.h"
#include "validation_fixture.h"

namespace {

using fixture::DirLine;
using fixture::FileLine;
using fixture::RecordOf;
using fixture::SubdirectoryLine;
using headless::Fault;
using headless::RunResult;
using headless::Scenario;
using headless::Service;

constexpr char kCreate[] = "CB1{Enter}";  // C, Begin, the name VALID1
// The results summary's space bar and its PRESS ANY KEY.
constexpr char kThroughSummary[] = " k";

time_t ModifiedTime(const Scenario& drive, const std::string& path) {
  struct stat info;
  return stat(drive.HostPath(path).c_str(), &info) == 0 ? info.st_mtime : 0;
}

// A drive with its listing, the files the listing names and what their
// reference file must hold.
struct Fixture {
  Scenario drive;
  std::string listing;
  std::string expected;

  // A line that goes to the reference file unchanged.
  void Kept(const std::string& line) {
    listing += line;
    expected += line;
  }
  // A line that is left out.
  void Dropped(const std::string& line) { listing += line; }
  // A file line for an existing file, and its record.
  void File(const std::string& directory, const std::string& name, const std::string& extension,
            const std::string& contents) {
    std::string dos_name = extension.empty() ? name : name + "." + extension;
    drive.WriteFile(directory + "/" + dos_name, contents);
    std::string line = FileLine(name, extension);
    listing += line;
    expected += RecordOf(line, contents);
  }
  RunResult Create(const std::string& keys = kCreate) {
    drive.WriteFile("DIR_FILS.LST", listing);
    drive.SetStamp("DIR_FILS.LST", 1996, 3, 15, 10, 42, 30);
    drive.Keys(keys);
    return drive.Run(SigwardMain);
  }
};

TEST(CreationRun, TurnsAFileLineIntoItsRecord) {
  Fixture f;
  f.drive.WriteFile("REPORT.TXT", "abc");
  std::string line = FileLine("REPORT", "TXT");
  ASSERT_EQ(line.size(), 45u);
  f.listing = DirLine("\\") + line;
  RunResult result = f.Create(std::string(kCreate) + kThroughSummary);
  std::string reference = f.drive.ReadFile("VALID1.REF");
  std::string record =
      line.substr(0, 13) + std::string("\x26\x01\x24\x01\x03\0\0\0\0\0", 10) + line.substr(23);
  EXPECT_EQ(reference, DirLine("\\") + record);
  EXPECT_EQ(ModifiedTime(f.drive, "VALID1.REF"), ModifiedTime(f.drive, "DIR_FILS.LST"));
  EXPECT_STREQ(State.ReferenceName, "VALID1.REF");
  EXPECT_NE(result.last.FindRow("SIGNATUREWARDEN"), -1) << result.last.Dump();
  EXPECT_EQ(result.open_handles, 0);
}

// Every kind of line of a listing, and the reference file it gives.
void MixedListing(Fixture& f) {
  f.Dropped(" Volume in drive C is WORK\r\n");
  f.Dropped(" Volume Serial Number is 1A2B-3C4D\r\n");
  f.Dropped("\r\n");
  f.Kept(DirLine("\\"));
  f.Dropped(SubdirectoryLine("UTILS"));
  f.File("", "REPORT", "TXT", "abc");
  f.File("", "LF", "", "\n");              // ChecksumA 0Ah
  f.File("", "CR", "BIN", "\x0c");         // ChecksumB 0Dh
  f.File("", "TEN", "DAT", "0123456789");  // Length 0Ah
  f.File("", "THIRTEEN", "DAT", std::string(13, '\r'));
  f.Dropped(FileLine("GONE", "TXT"));  // a missing file
  f.Dropped("         2 file(s)        1,234 bytes\r\n");
  f.Dropped("\r\n");
  f.Kept(DirLine("\\UTILS"));
  f.Dropped(SubdirectoryLine("."));
  f.Dropped(SubdirectoryLine(".."));
  f.File("UTILS", "TOOL", "EXE", std::string(70000, '\x5a'));
  // A short file line keeps its text and gets spaces up to column 39.
  f.drive.WriteFile("UTILS/AB.TXT", "ab");
  f.listing += "AB       TXT \r\n";
  f.expected += RecordOf("AB       TXT " + std::string(27, ' ') + "\r\n", "ab");
  f.drive.WriteFile("UTILS/AC.TXT", "ac");
  f.listing += "AC       TXT 1\n";  // a line end without CR stays so
  f.expected += RecordOf("AC       TXT 1" + std::string(26, ' ') + "\n", "ac");
  f.Dropped("AB       TXT\r\n");  // too short to hold its fields
  // A line longer than LineBuffer keeps 262 bytes and ends with CR LF.
  std::string overlong = FileLine("AB", "TXT");
  overlong.insert(30, std::string(300, '-'));
  f.listing += overlong;
  f.expected += RecordOf(overlong.substr(0, 262) + "\r\n", "ab");
  f.Dropped(DirLine("\\MISSING"));  // one missing directory
  f.Dropped(FileLine("REPORT", "TXT"));
  f.Kept(DirLine("\\UTILS\\ARC"));
  f.File("UTILS/ARC", "PACK", "ZIP", "pk");
  f.Dropped(DirLine("\\NONE1"));  // two in a row
  f.Dropped(FileLine("PACK", "ZIP"));
  f.Dropped(DirLine("\\NONE2"));
  f.Dropped(FileLine("PACK", "ZIP"));
  f.Kept(DirLine("\\UTILS"));
  f.File("UTILS", "AB", "TXT", "ab");
  f.Dropped(DirLine("\\LAST"));  // the last directory is missing
  f.Dropped(FileLine("REPORT", "TXT"));
}

TEST(CreationRun, WritesTheListingsExistingEntriesByteForByte) {
  Fixture f;
  MixedListing(f);
  RunResult result = f.Create(std::string(kCreate) + kThroughSummary);
  std::string reference = f.drive.ReadFile("VALID1.REF");
  EXPECT_EQ(reference, f.expected);
  EXPECT_EQ(ModifiedTime(f.drive, "VALID1.REF"), ModifiedTime(f.drive, "DIR_FILS.LST"));
  EXPECT_EQ(result.open_handles, 0);
}

TEST(CreationRun, AListingOfMissingDirectoriesGivesAnEmptyStampedFile) {
  Fixture f;
  f.Dropped(" Volume in drive C is WORK\r\n");
  for (const char* name : {"\\A", "\\B", "\\C"}) {
    f.Dropped(DirLine(name));
    f.Dropped(FileLine("X", "TXT"));
  }
  RunResult result = f.Create(std::string(kCreate) + kThroughSummary);
  EXPECT_TRUE(f.drive.Exists("VALID1.REF"));
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), "");
  EXPECT_EQ(ModifiedTime(f.drive, "VALID1.REF"), ModifiedTime(f.drive, "DIR_FILS.LST"));
  EXPECT_NE(result.last.FindRow("SIGNATUREWARDEN"), -1) << result.last.Dump();
  EXPECT_EQ(result.open_handles, 0);
}

// A listing with LF alone at its line ends (as a Unix tool leaves it): the
// empty line under each directory line holds nothing but its LF, and no
// byte of the directory line before it makes it a directory line too.
TEST(CreationRun, AListingWithLineFeedsAloneKeepsItsDirectories) {
  Fixture f;
  f.Kept("Directory of C:\\\n");
  f.Dropped("\n");
  f.drive.WriteFile("REPORT.TXT", "abc");
  f.listing += "REPORT   TXT       12,345 03-15-96  10:42a\n";
  f.expected += RecordOf("REPORT   TXT       12,345 03-15-96  10:42a\n", "abc");
  f.Kept("Directory of C:\\UTILS\n");
  f.Dropped("\n");
  f.drive.WriteFile("UTILS/TOOL.EXE", "tool");
  f.listing += "TOOL     EXE        4,096 03-15-96  10:42a\n";
  f.expected += RecordOf("TOOL     EXE        4,096 03-15-96  10:42a\n", "tool");
  RunResult result = f.Create(std::string(kCreate) + " ");
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), f.expected);
  EXPECT_EQ(result.last.Text(14), " 0 Missing directories.") << result.last.Dump();
}

std::vector<std::string> records_read;

TEST(CreationRun, RecordModeReadsTheReferenceFileBackLineByLine) {
  Fixture f;
  MixedListing(f);
  f.Create();
  f.drive.Run(+[] {
    fixture::StartCore();
    records_read.clear();
    OpenList("VALID1.REF");
    FillWindow();
    while (NextRecordLine()) {
      size_t from = State.LineBuffer[1] == 'i' ? 0 : kRecordHead;
      const void* end = std::memchr(State.LineBuffer + from, '\n', sizeof State.LineBuffer - from);
      size_t length = static_cast<const uint8_t*>(end) - State.LineBuffer + 1;
      records_read.emplace_back(reinterpret_cast<const char*>(State.LineBuffer), length);
    }
    machine::Exit(0);
  });
  std::string joined;
  for (const std::string& record : records_read) joined += record;
  EXPECT_EQ(joined, f.expected);
  EXPECT_EQ(records_read.size(), 15u);
}

// A listing of `lines` file lines over `directories` directories of files
// holding their own names.
void LargeListing(Fixture& f, int directories, int files_each) {
  for (int d = 0; d < directories; ++d) {
    std::string directory = "D" + std::to_string(d);
    f.Kept(DirLine("\\" + directory));
    for (int i = 0; i < files_each; ++i) {
      std::string name = "F" + std::to_string(i);
      f.File(directory, name, "DAT", name + directory);
      f.Dropped(" ...\r\n");
    }
  }
}

TEST(CreationRun, ListingsOverManyWindowsAndOutputsOverManyBlocks) {
  Fixture large;
  LargeListing(large, 4, 800);
  ASSERT_GT(large.listing.size(), 4u * 30000);
  ASSERT_GT(large.expected.size(), 2u * 64000);
  large.Create();
  EXPECT_EQ(large.drive.ReadFile("VALID1.REF"), large.expected);

  Fixture exact;
  exact.File("", "A", "TXT", "a");
  exact.Kept(DirLine("\\"));
  exact.File("", "A", "TXT", "a");
  while (exact.listing.size() + 47 < 30000) exact.File("", "A", "TXT", "a");
  std::string filler(30000 - exact.listing.size() - 2, ' ');
  exact.Dropped(filler + "\r\n");
  ASSERT_EQ(exact.listing.size(), 30000u);
  exact.Create();
  EXPECT_EQ(exact.drive.ReadFile("VALID1.REF"), exact.expected);

  Fixture unterminated;
  unterminated.Kept(DirLine("\\"));
  unterminated.File("", "A", "TXT", "a");
  unterminated.drive.WriteFile("B.TXT", "b");
  std::string last = FileLine("B", "TXT");
  unterminated.Dropped(last.substr(0, last.size() - 1));  // CR but no LF
  unterminated.Create();
  EXPECT_EQ(unterminated.drive.ReadFile("VALID1.REF"), unterminated.expected);
}

TEST(CreationRun, ListsAndCountsMissingEntriesAndReadErrors) {
  // A listing of exactly one window whose second read fails: the run stops
  // at the read error's key wait with its counts still in State.
  Fixture f;
  f.Kept(DirLine("\\"));
  f.File("", "A", "TXT", "a");
  f.drive.WriteFile("BAD.TXT", "unreadable");
  f.Dropped(FileLine("BAD", "TXT"));
  f.Dropped(FileLine("GONE1", "TXT"));
  f.Dropped(DirLine("\\NONE1"));  // two directory lines in a row
  f.Dropped(DirLine("\\NONE2"));
  f.Dropped(FileLine("A", "TXT"));  // in NONE2: neither signed nor counted
  f.Kept(DirLine("\\"));
  f.Dropped(FileLine("GONE2", ""));
  f.Dropped(std::string(30000 - f.listing.size() - 2, ' ') + "\r\n");
  f.drive.Fail(Fault{Service::ReadFile, 1, "BAD.TXT"});
  f.drive.Fail(Fault{Service::ReadFile, 2, "DIR_FILS.LST"});
  // T first: the main menu's "ignore missing" does not hold for a creation.
  RunResult result = f.Create(std::string("T") + kCreate);
  ASSERT_TRUE(result.out_of_keys);
  const headless::Screen& screen = result.last;
  EXPECT_EQ(screen.Text(0), "Please standby (May take several minutes)....");
  EXPECT_EQ(screen.Text(2), "Read error in \"BAD.TXT\" \\");
  EXPECT_EQ(screen.Text(3), "\"GONE1.TXT\" Unfound \\");
  EXPECT_EQ(screen.Text(4), "Path:\\NONE1 Unfound");
  EXPECT_EQ(screen.Text(5), "Path:\\NONE2 Unfound");
  EXPECT_EQ(screen.Text(6), "\"GONE2\" Unfound \\");
  EXPECT_EQ(screen.Attribute(4, 0), 0x0B);
  EXPECT_EQ(screen.Attribute(4, 12), 0x0E);
  EXPECT_EQ(screen.Text(8), "Error reading list/reference file, aborted  PRESS ANY KEY");
  EXPECT_EQ(screen.Attribute(8, 0), 0x0C);
  EXPECT_EQ(State.Run.ReadErrorCount, 1);
  EXPECT_EQ(State.Run.MissingFileCount, 2);
  EXPECT_EQ(State.Run.MissingDirCount, 2);
  EXPECT_EQ(State.Run.ChangedCount, 0);
  EXPECT_EQ(State.Run.CreateRun, CreateRunning);  // the results follow
  EXPECT_GE(result.bells, 2);
  // Nothing was written out yet: the lines were still waiting in the block.
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), "");
}

// The bytes of the first write: the whole lines up to 64000 bytes or more.
// Lines are cut as record mode cuts them: a record's LF is the first at or
// after its column 40.
std::string FirstBlock(const std::string& expected) {
  size_t end = 0;
  while (end < 64000) end = expected.find('\n', end + (expected[end + 1] == 'i' ? 0 : 40)) + 1;
  return expected.substr(0, end);
}

TEST(CreationRun, AReadErrorMidwayKeepsTheLinesWrittenOut) {
  Fixture f;
  LargeListing(f, 1, 2500);
  f.drive.Fail(Fault{Service::ReadFile, 5, "DIR_FILS.LST"});
  RunResult result = f.Create();
  ASSERT_TRUE(result.out_of_keys);
  EXPECT_NE(result.last.FindRow("Error reading list/reference file, aborted"), -1);
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), FirstBlock(f.expected));
}

TEST(CreationRun, AFailedWriteKeepsTheEarlierWrites) {
  Fixture f;
  LargeListing(f, 2, 1500);
  f.drive.Fail(Fault{Service::WriteFile, 2, "VALID1.REF"});
  RunResult result = f.Create(std::string(kCreate) + " " + kThroughSummary);
  ASSERT_EQ(result.screens.size(), 8u);
  const headless::Screen& error = result.screens[4];
  int row = error.FindRow("Error writing to file  PRESS ANY KEY");
  ASSERT_NE(row, -1) << error.Dump();
  EXPECT_EQ(error.Attribute(row, 0), 0x0C);
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), FirstBlock(f.expected));
  EXPECT_EQ(ModifiedTime(f.drive, "VALID1.REF"), ModifiedTime(f.drive, "DIR_FILS.LST"));
  EXPECT_EQ(result.open_handles, 0);

  // A full disk: the second write is short, and its part is cut off again,
  // so that the file ends with the first write's last whole record.
  Fixture full;
  LargeListing(full, 2, 1500);
  full.drive.Fail(Fault{Service::WriteFile, 2, "VALID1.REF", 100});
  result = full.Create();
  EXPECT_NE(result.last.FindRow("Error writing to file"), -1) << result.last.Dump();
  EXPECT_EQ(full.drive.ReadFile("VALID1.REF"), FirstBlock(full.expected));
}

// DOS writes a file's size into its directory entry when it is closed, so
// a failed close loses what was written: it is a failed write, at the end
// of the listing as at its end while passing over a missing directory.
TEST(CreationRun, AFailedCloseOfTheReferenceFileIsAFailedWrite) {
  for (bool ends_missing : {false, true}) {
    SCOPED_TRACE(ends_missing);
    Fixture f;
    f.Kept(DirLine("\\"));
    f.File("", "REPORT", "TXT", "abc");
    if (ends_missing) f.Dropped(DirLine("\\GONE") + FileLine("X", "TXT"));
    f.drive.Fail(Fault{Service::CloseFile, 1, "VALID1.REF"});
    RunResult result = f.Create(std::string(kCreate) + " " + kThroughSummary);
    EXPECT_NE(validation_test::FirstScreenWith(result, "Error writing to file  PRESS ANY KEY"),
              nullptr);
    EXPECT_NE(validation_test::FirstScreenWith(result, " Results of creating "), nullptr);
  }
}

TEST(CreationRun, TheListingNotFoundOrTheFileNotCreatedLeavesNoFile) {
  Scenario missing;
  missing.Keys("CB ");
  RunResult result = missing.Run(SigwardMain);
  const headless::Screen& message = result.screens[2];
  int row = message.FindRow("\"DIR_FILS.LST\" unfound in current directory  PRESS ANY KEY");
  ASSERT_NE(row, -1) << message.Dump();
  EXPECT_EQ(message.Attribute(row, 0), 0x0C);
  EXPECT_EQ(result.bells, 1);
  EXPECT_NE(result.last.FindRow("SIGNATUREWARDEN"), -1);
  EXPECT_FALSE(missing.Exists("VALID1.REF"));

  Fixture f;
  f.Kept(DirLine("\\"));
  f.drive.Fail(Fault{Service::CreateFile, 1, "VALID1.REF"});
  result = f.Create(std::string(kCreate) + " ");
  const headless::Screen& failed = result.screens[4];
  row = failed.FindRow("Error creating file  PRESS ANY KEY");
  ASSERT_NE(row, -1) << failed.Dump();
  EXPECT_EQ(failed.Attribute(row, 0), 0x0C);
  EXPECT_FALSE(f.drive.Exists("VALID1.REF"));
  EXPECT_STREQ(State.ReferenceName, "VALID1.REF");
  EXPECT_NE(result.last.FindRow("SIGNATUREWARDEN"), -1);
  EXPECT_EQ(result.open_handles, 0);
}

TEST(CreationRun, TheNamePromptBuildsTheNameAndAsksBeforeReplacing) {
  struct NameCase {
    const char* keys;  // after C and B
    const char* file;
  };
  const NameCase cases[] = {
      {"1{Enter}", "VALID1.REF"},
      {" 12{Enter}", "VALID12.REF"},
      {"12345{Enter}", "VALID123.REF"},
      {"{Backspace}{Backspace}{Backspace}{Backspace}{Backspace}my 1{Enter}", "MY1.REF"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Fixture f;
    f.Kept(DirLine("\\"));
    f.Create(std::string("CB") + c.keys);
    EXPECT_EQ(f.drive.ReadFile(c.file), f.expected);
  }

  // The prompt, and Esc there: an existing reference file stays as it was.
  Fixture f;
  f.Kept(DirLine("\\"));
  f.drive.WriteFile("VALID1.REF", "old");
  f.drive.SetStamp("VALID1.REF", 1990, 1, 2, 3, 4, 6);
  time_t old_stamp = ModifiedTime(f.drive, "VALID1.REF");
  RunResult result = f.Create("CB{Esc}");
  const headless::Screen& prompt = result.screens[2];
  EXPECT_EQ(prompt.Text(0), "NOTE: Extension \".REF\" is automatically added.");
  EXPECT_EQ(prompt.Text(2), "MUST BE: \"VALID1(.REF)\", \"VALID2(.REF)\", etc. (examples)");
  EXPECT_EQ(prompt.Text(4), "Enter a number (only) (NO extension) for the reference file > VALID");
  EXPECT_EQ(prompt.Attribute(4, 23), 0x83);
  EXPECT_EQ(prompt.CursorColumn(), 67);
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), "old");
  EXPECT_EQ(ModifiedTime(f.drive, "VALID1.REF"), old_stamp);

  // Esc at the question, and N (the prompt again) then Esc.
  for (const char* keys : {"CB1{Enter}{Esc}", "CB1{Enter}xN{Esc}"}) {
    SCOPED_TRACE(keys);
    result = f.Create(keys);
    const headless::Screen& question = result.screens[4];
    // Enter's echo took the cursor to row 5.
    EXPECT_EQ(question.Text(7), "File exists, replace it?  Y/N") << question.Dump();
    EXPECT_EQ(question.Attribute(7, 0), 0x0E);
    EXPECT_EQ(question.Attribute(7, 26), 0x0F);
    EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), "old");
    EXPECT_EQ(ModifiedTime(f.drive, "VALID1.REF"), old_stamp);
  }
  EXPECT_EQ(result.screens[6].Text(4),
            "Enter a number (only) (NO extension) for the reference file > VALID");

  // Y replaces it.
  f.Create(std::string("CB1{Enter}Y") + kThroughSummary);
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), f.expected);
  EXPECT_EQ(ModifiedTime(f.drive, "VALID1.REF"), ModifiedTime(f.drive, "DIR_FILS.LST"));
}

// 45 missing files: the page prompt after 20 and after 40 results.
void ManyMissing(Fixture& f) {
  f.Kept(DirLine("\\"));
  f.File("", "FIRST", "TXT", "1");
  for (int i = 0; i < 45; ++i) f.Dropped(FileLine("GONE" + std::to_string(i), "TXT"));
  f.File("", "LAST", "TXT", "2");
}

TEST(CreationRun, ThePageFullPromptPausesAndItsEscAbandonsTheRun) {
  Fixture f;
  ManyMissing(f);
  RunResult result = f.Create(std::string(kCreate) + "xCC");
  const headless::Screen& page = result.screens[4];
  EXPECT_EQ(page.Text(21), "\"GONE19.TXT\" Unfound \\");
  EXPECT_EQ(page.Text(23), " Press C to continue or Esc to abort") << page.Dump();
  EXPECT_EQ(result.screens[5].Text(23), " Press C to continue or Esc to abort");  // x ignored
  // C: the standby screen again, and the next result on row 2.
  const headless::Screen& second = result.screens[6];
  EXPECT_EQ(second.Text(0), "Please standby (May take several minutes)....");
  EXPECT_EQ(second.Text(2), "\"GONE20.TXT\" Unfound \\") << second.Dump();
  EXPECT_EQ(second.Text(23), " Press C to continue or Esc to abort");
  EXPECT_EQ(f.drive.ReadFile("VALID1.REF"), f.expected);

  // Esc: the waiting lines are dropped, the file is still stamped, and the
  // next reference file starts with its own first line.
  Fixture abandoned;
  ManyMissing(abandoned);
  result = abandoned.Create(std::string(kCreate) + "{Esc}" + "CB2{Enter}CC");
  EXPECT_EQ(abandoned.drive.ReadFile("VALID1.REF"), "");
  EXPECT_EQ(ModifiedTime(abandoned.drive, "VALID1.REF"),
            ModifiedTime(abandoned.drive, "DIR_FILS.LST"));
  EXPECT_NE(result.screens[5].FindRow("SIGNATUREWARDEN"), -1) << result.screens[5].Dump();
  EXPECT_EQ(abandoned.drive.ReadFile("VALID2.REF"), abandoned.expected);

  // Esc after a block was written out: the file keeps that block's lines.
  Fixture flushed;
  LargeListing(flushed, 1, 1500);
  ManyMissing(flushed);
  flushed.Create(std::string(kCreate) + "{Esc}");
  EXPECT_EQ(flushed.drive.ReadFile("VALID1.REF"), FirstBlock(flushed.expected));
}

TEST(CreationRun, TheCreateMenuAndItsDisplayOfReferenceFiles) {
  Scenario drive;
  drive.Keys("Cq{Esc}CD ");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& menu = result.screens[1];
  EXPECT_EQ(menu.Text(0), " Create a New Reference File (\"VALIDx.REF\")");
  EXPECT_EQ(menu.AttributeOf(0, 0, 44), 0x30);
  EXPECT_EQ(menu.Text(2), " NOTE: \"DIR_FILS.LST\" Must be present in current cirectory");
  EXPECT_EQ(menu.Text(4), " Begin creating");
  EXPECT_EQ(menu.Attribute(4, 1), 0x0F);
  EXPECT_EQ(menu.Attribute(4, 2), 0x0A);
  EXPECT_EQ(menu.Text(6), " Display all \"VALIDx.REF\" files in current directory");
  EXPECT_EQ(menu.Text(8), " Esc aborts");
  EXPECT_EQ(menu.Attribute(8, 11), 0x00);
  EXPECT_EQ(menu.CursorRow(), 8);
  EXPECT_EQ(menu.CursorColumn(), 11);
  EXPECT_EQ(result.screens[2].Row(0), menu.Row(0));             // q changes nothing
  EXPECT_NE(result.screens[3].FindRow("SIGNATUREWARDEN"), -1);  // Esc: the main menu

  // D with no reference file: the message, then the Create menu again.
  const headless::Screen& none = result.screens[5];
  EXPECT_EQ(none.Row(12).substr(12, 52), "There are no \"VALIDx.REF\" files in current directory");
  EXPECT_EQ(none.Attribute(12, 12), 0x0C);
  EXPECT_EQ(none.Row(14).substr(31, 14), " PRESS ANY KEY");
  EXPECT_EQ(result.last.Text(0), menu.Text(0));
  EXPECT_EQ(result.bells, 1);
}

}  // namespace
