// ClassifyLine on one line at a time, with the run state set directly:
// directory lines (plain, relative, rejected), skipped lines, file lines
// with and without extension, missing files, the validation forms, and
// listing paths that try to leave the drive.
#include "listing/listing_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "listing_fixture.h"
#include "machine/headless/scenario.h"

namespace {

using fixture::DirLine;
using fixture::FileLine;
using headless::Scenario;

// Cases are filled by position, so the order of the fields matters: a case that needs a late field
// must spell out those before it, and one that stops early keeps the defaults. The zero defaults
// of the two counts are expectations too, as the test compares them for each case.
struct WalkCase {
  const char* what;
  std::string line;
  LineResult result = LineResult::Skip;
  std::string current_path = "";  // "" = not checked
  std::string target_name = "";   // "" = not checked
  std::string directory = "";     // the current directory afterwards, without "\"
  uint16_t missing_dirs = 0;
  uint16_t missing_files = 0;
  ValidateRunState validate = ValidateOff;
  bool relative = false;
  bool ignore_missing = false;
  std::string screen_text = "";  // a row that must show, "" = none checked
};

// Results are copied out of State because the test compares them only after the run has ended.
struct Outcome {
  LineResult result;
  std::string current_path;
  std::string target_name;
  std::string directory;
  uint16_t missing_dirs;
  uint16_t missing_files;
  Signature signature;
};

// ClassifyCurrentCase takes no arguments, so its case reaches it through this pointer. The case
// must stay alive until Run returns.
const WalkCase* current_case = nullptr;
Outcome outcome;

// Sets up the core, lays one line in LineBuffer, classifies it and copies the results to outcome.
// The reading functions are not involved, so a line reaches ClassifyLine exactly as the case gives
// it.
void ClassifyCurrentCase() {
  fixture::StartCore();
  const WalkCase& c = *current_case;
  // The run fields are set after StartCore, which replaces State as a whole and would wipe them.
  State.Run.ValidateRun = c.validate;
  State.Run.RelativeMode = c.relative;
  State.IgnoreMissing = c.ignore_missing;
  // The two ends of the relative mapping, set in all cases: with RelativeMode on, \OLD\SUB\DEEP
  // becomes \NEW\SUB\DEEP. With it off they must have no effect on the path.
  std::strcpy(State.TreePrefix, "\\NEW");
  std::strcpy(reinterpret_cast<char*>(State.InputLine), "\\OLD");
  // Leftovers of earlier lines behind a short line must not count.
  std::memset(State.LineBuffer, '<', sizeof State.LineBuffer);
  // No terminator is added, so the "<" fill follows the line directly. "AB       TXT " with CR LF
  // is 15 bytes: columns 13 and 14 hold CR and LF, "<" begins at 15, and the line must still count
  // as a file.
  std::memcpy(State.LineBuffer, c.line.data(), std::min(c.line.size(), sizeof State.LineBuffer));
  console::WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] [STAY])~"));
  outcome.result = ClassifyLine();
  outcome.current_path = State.CurrentPath;
  outcome.target_name = State.TargetName;
  char path[64];
  machine::GetCurrentDirectory(path);
  outcome.directory = path;
  outcome.missing_dirs = State.Run.MissingDirCount;
  outcome.missing_files = State.Run.MissingFileCount;
  outcome.signature = State.Run.Signature;
  machine::Exit(0);
}

// A record as validation reads it: the signature bytes may hold "<".
std::string RecordWithAngle() {
  // Column 15 lies inside the signature, which takes columns 13 to 22 of a record, and near the
  // place where a subdirectory entry has its "<DIR>".
  std::string line = FileLine("REPORT", "TXT");
  line[15] = '<';
  return line;
}

// A path of more than 199 characters that DOS would still resolve to an
// existing directory.
std::string OverlongPath() {
  // The 10 characters grow by 2 to exactly 230. Cut to 199 characters, the path would still name
  // \UTILS\ARC, so the expected Skip shows that the length itself is refused, not that a lookup
  // failed.
  std::string path = "\\UTILS\\ARC";
  while (path.size() < 230) path += "\\.";
  return path;
}

TEST(ListingWalk, ClassifiesEachKindOfLine) {
  const WalkCase cases[] = {
      {"the root", DirLine("\\"), LineResult::DirectoryEntered, "\\", "", ""},
      {"a directory", DirLine("\\UTILS\\ARC"), LineResult::DirectoryEntered, "\\UTILS\\ARC", "",
       "UTILS\\ARC"},
      {"another drive's letter in columns 13 and 14", "Directory of D:\\UTILS\r\n",
       LineResult::DirectoryEntered, "\\UTILS", "", "UTILS"},
      {"any line with i in column 1", "Lines of a list\\UTILS\r\n", LineResult::DirectoryEntered,
       "\\UTILS", "", "UTILS"},
      {"a path without CR", "Directory of C:\\UTILS\n", LineResult::DirectoryEntered, "\\UTILS", "",
       "UTILS"},
      {"a listing path cannot leave the drive", DirLine("\\..\\..\\UTILS"),
       LineResult::DirectoryEntered, "\\..\\..\\UTILS", "", "UTILS"},
      {"upper-case I is no directory line", "DIRECTORY OF C:\\UTILS\r\n", LineResult::Skip},
      {"a subdirectory entry", fixture::SubdirectoryLine("ARCHIVE"), LineResult::Skip},
      {"the . entry", fixture::SubdirectoryLine("."), LineResult::Skip},
      {"the .. entry", fixture::SubdirectoryLine(".."), LineResult::Skip},
      {"an empty line", "\r\n", LineResult::Skip},
      {"a line beginning with a space", " 12 file(s)   1,234 bytes\r\n", LineResult::Skip},
      {"o in column 1", "Volume in drive C is WORK\r\n", LineResult::Skip},
      {"a file line", FileLine("REPORT", "TXT"), LineResult::FileSigned, "", "REPORT.TXT"},
      {"a name of 8 characters", FileLine("LONGNAME", "TXT"), LineResult::FileSigned, "",
       "LONGNAME.TXT"},
      {"no extension", FileLine("NOEXT", ""), LineResult::FileSigned, "", "NOEXT"},
      {"a short line with its fields", "AB       TXT \r\n", LineResult::FileSigned, "", "AB.TXT"},
      {"a name not ended within its field", "ABCDEFGHI TXT        3 03-15-96  10:42a\r\n",
       LineResult::Skip},
      {"an extension not ended within its field", "AB       TXTX         3 03-15-96\r\n",
       LineResult::Skip},
      {"a line ending before column 13", "AB       TXT\r\n", LineResult::Skip},
      {"a line of two bytes", "X\n", LineResult::Skip},
      {"a missing file", FileLine("GONE", "TXT"), LineResult::Skip, "", "GONE.TXT", "", 0, 1,
       ValidateOff, false, false, "\"GONE.TXT\" Unfound \\"},
      {"a missing file, not listed", FileLine("GONE", "TXT"), LineResult::Skip, "", "GONE.TXT", "",
       0, 1, ValidateOff, false, true},
      {"a record whose signature holds <", RecordWithAngle(), LineResult::FileSigned, "",
       "REPORT.TXT", "", 0, 0, ValidateDrive},
      {"a missing directory in a narrow run", DirLine("\\NOPE"), LineResult::Skip, "\\NOPE", "", "",
       1, 0, ValidatePath, false, false, "Path:\\NOPE Unfound"},
      {"relative mode maps a subdirectory", DirLine("\\OLD\\SUB\\DEEP"),
       LineResult::DirectoryEntered, "\\NEW\\SUB\\DEEP", "", "NEW\\SUB\\DEEP", 0, 0, ValidatePath,
       true},
      {"relative mode maps the directory itself", DirLine("\\OLD"), LineResult::DirectoryEntered,
       "\\NEW", "", "NEW", 0, 0, ValidatePath, true},
      {"a path too long for CurrentPath", DirLine(OverlongPath()), LineResult::Skip,
       OverlongPath().substr(0, 199), "", "", 1, 0, ValidatePath},
      {"a path naming a drive", "Directory of C:C:\\UTILS\r\n", LineResult::Skip, "C:\\UTILS", "",
       "", 1, 0, ValidatePath},
      {"an empty path", "Directory of C:\r\n", LineResult::Skip, "", "", "", 1, 0, ValidatePath},
      {"an empty path in relative mode", "Directory of C:\r\n", LineResult::Skip, "\\NEW", "", "",
       1, 0, ValidatePath, true},
      {"a directory line ending before column 15", "Directory of\r\n", LineResult::Skip, "", "", "",
       1, 0, ValidatePath},
      {"a folder beside the drive's is out of reach", DirLine("\\..\\OUTSIDE"), LineResult::Skip,
       "\\..\\OUTSIDE", "", "", 1, 0, ValidatePath},
  };
  // Each case gets its own Scenario, so no file, screen or current directory carries over to the
  // next.
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    // Drive C: is the folder DRIVE; OUTSIDE lies beside it on the host.
    scenario.MakeDirectory("OUTSIDE");
    scenario.WriteFile("DRIVE/REPORT.TXT", "abc");
    scenario.WriteFile("DRIVE/LONGNAME.TXT", "x");
    scenario.WriteFile("DRIVE/NOEXT", "");
    scenario.WriteFile("DRIVE/AB.TXT", "ab");
    scenario.MakeDirectory("DRIVE/UTILS/ARC");
    // \OLD is not created on the drive, so the relative cases can enter a directory only if the
    // mapping to \NEW took place.
    scenario.MakeDirectory("DRIVE/NEW/SUB/DEEP");
    // OUTSIDE does exist on the host, so the case \..\OUTSIDE fails because ".." stops at the
    // drive's root, not because the folder is absent.
    scenario.MapDrive('C', scenario.HostPath("DRIVE"));
    current_case = &c;
    headless::RunResult run = scenario.Run(ClassifyCurrentCase);
    // Without a proper exit, outcome could still hold the values of the case before, so the test
    // stops here.
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(outcome.result, c.result);
    // A counted missing directory makes an empty current_path a real expectation: the case "an
    // empty path" requires CurrentPath to be empty.
    if (!c.current_path.empty() || c.missing_dirs != 0) {
      EXPECT_EQ(outcome.current_path, c.current_path);
    }
    if (!c.target_name.empty()) {
      EXPECT_EQ(outcome.target_name, c.target_name);
    }
    // Here an empty directory is compared as well: it stands for the root.
    if (c.result == LineResult::DirectoryEntered) {
      EXPECT_EQ(outcome.directory, c.directory);
    }
    EXPECT_EQ(outcome.missing_dirs, c.missing_dirs);
    EXPECT_EQ(outcome.missing_files, c.missing_files);
    if (!c.screen_text.empty()) {
      EXPECT_NE(run.last.FindRow(c.screen_text), -1) << run.last.Dump();
    }
    // IgnoreMissing silences the message only; the missing file is still counted, as the case's
    // missing_files of 1 requires.
    if (c.ignore_missing) {
      EXPECT_EQ(run.last.FindRow("Unfound"), -1) << run.last.Dump();
    }
  }
}

// Checks the signature values themselves, which the table above leaves out.
TEST(ListingWalk, ASignedFileLeavesItsSignature) {
  WalkCase c{"REPORT.TXT holds abc", FileLine("REPORT", "TXT"), LineResult::FileSigned};
  Scenario drive;
  drive.WriteFile("REPORT.TXT", "abc");
  current_case = &c;
  drive.Run(ClassifyCurrentCase);
  ASSERT_EQ(outcome.result, LineResult::FileSigned);
  // The bytes are 0x61, 0x62 and 0x63, with the sum 0x126.
  EXPECT_EQ(outcome.signature.ChecksumA, 0x0126);
  // Each byte is XORed with a countdown from the length: 0x61^3 = 0x62, 0x62^2 = 0x60, 0x63^1 =
  // 0x62, with the sum 0x124.
  EXPECT_EQ(outcome.signature.ChecksumB, 0x0124);
  // The length is kept in words, the lowest first.
  EXPECT_EQ(outcome.signature.Length[0], 3);
  EXPECT_EQ(outcome.signature.Length[1], 0);
}

}  // namespace
