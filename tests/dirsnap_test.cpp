// DIRSNAP: the listing's lines column by column, the whole file for a small
// tree with known stamps, the depth-first name order, hidden entries, what
// the host cannot list, every way the listing fails to be written, other
// drives, and the listing read back with the listing reader's line rules.
#include "dirsnap/dirsnap.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dirsnap/listing_lines.h"
#include "machine/headless/scenario.h"
#include "machine/host/host_machine.h"
#include "machine/machine.h"
#include "programs/dirsnap_host_report.h"
#include "shell/sigward.h"

namespace {

using headless::Fault;
using headless::Scenario;
using headless::Service;

// Packs a date into the 16-bit DOS form: years since 1980 from bit 9 up, month in bits 5 to 8, day
// in bits 0 to 4. March 15, 1996 gives 16 << 9 | 3 << 5 | 15 = 0x206F. Seven bits are left for the
// year, so 2107 is the last one that fits, and the cases below go up to it.
constexpr uint16_t Date(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
// Packs a time as DOS does: hour from bit 11, minute from bit 5, seconds halved in the low five
// bits. 22:05 gives 22 << 11 | 5 << 5 = 0xB0A0. Halving drops an odd second, so 40 is kept as 20
// and 41 would be too.
constexpr uint16_t Time(int hour, int minute, int second = 0) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

// ---------------------------------------------------------------------------
// Lines

TEST(DirsnapLines, FileStampAsTheValidationWritesIt) {
  // The cases sit where the format changes. Midnight keeps hour 0 ("0:00a") while noon is
  // "12:00p", and 13:01 turns into "1:01p". The year has at least two digits and grows to three
  // from 2100: 2000 is "00", 2100 is "100", 2107 is "107". Seconds never show, as the first case's
  // 40 seconds prove.
  struct Case {
    uint16_t date, time;
    const char* text;
  } cases[] = {
      {Date(1994, 5, 31), Time(6, 22, 40), "05-31-94  6:22a"},
      {Date(1995, 12, 1), Time(22, 5), "12-01-95 10:05p"},
      {Date(1999, 12, 31), Time(0, 0), "12-31-99  0:00a"},
      {Date(1999, 7, 4), Time(12, 30), "07-04-99 12:30p"},
      {Date(2000, 1, 1), Time(0, 15), "01-01-00  0:15a"},
      {Date(2000, 2, 29), Time(12, 0), "02-29-00 12:00p"},
      {Date(2000, 3, 1), Time(13, 1), "03-01-00  1:01p"},
      {Date(2000, 3, 1), Time(11, 59), "03-01-00 11:59a"},
      {Date(2100, 1, 1), Time(1, 5), "01-01-100  1:05a"},
      {Date(2100, 6, 30), Time(12, 0), "06-30-100 12:00p"},
      {Date(2107, 12, 31), Time(23, 58), "12-31-107 11:58p"},
  };
  for (const Case& c : cases) {
    // The longest text, such as "12-31-107 11:58p", has 16 characters and its terminating NUL,
    // which fits.
    char text[20];
    uint16_t length = dirsnap::FormatFileStamp(c.date, c.time, text);
    EXPECT_STREQ(text, c.text);
    // The returned length leaves out the NUL, so a caller can append the next column directly
    // behind the text.
    EXPECT_EQ(length, std::strlen(c.text));
  }
}

TEST(DirsnapLines, GroupedDecimals) {
  // The cases stand on both sides of where a comma is added (999 and 1,000), at the top of 32 bits
  // and at the top of 64 bits. The last matters for byte totals, which can exceed what one DOS
  // file size holds.
  struct Case {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {999999999, "999,999,999"},
      {1000000000, "1,000,000,000"},
      {4294967295u, "4,294,967,295"},
      {1099511627776ull, "1,099,511,627,776"},
      {18446744073709551615ull, "18,446,744,073,709,551,615"},
  };
  for (const Case& c : cases) {
    // The largest 64-bit value takes 20 digits and 6 commas, so 26 characters and the NUL: 27 of
    // these 28 bytes.
    char text[28];
    EXPECT_EQ(dirsnap::FormatGrouped(c.value, text), std::strlen(c.text));
    EXPECT_STREQ(text, c.text);
  }
}

// Builds a find result by hand and returns the one listing line made from it, so the column tests
// need neither a drive nor a run.
std::string EntryText(const char* name, uint8_t attribute, uint32_t size, uint16_t date,
                      uint16_t time) {
  machine::FindData entry;
  entry.attribute = attribute;
  entry.size = size;
  entry.date = date;
  entry.time = time;
  std::strcpy(entry.name, name);
  dirsnap::ListingLine line;
  dirsnap::EntryLine(entry, &line);
  // The string is cut by the line's own length, not by a NUL, so a wrong length shows up in the
  // comparison as missing or extra characters.
  return std::string(line.text, line.length);
}

// Pins the columns that the reader depends on: name from 0, extension from 9, "<DIR>" from 13, the
// size right-aligned to end in 25, the date from 27 and the time in 37 to 42. A size of ten digits
// with its commas fills 13 to 25 exactly. "." and ".." stay whole in the name field instead of
// being split at a dot.
TEST(DirsnapLines, EntryColumns) {
  // Columns:        0         1         2         3         4
  //                 0123456789012345678901234567890123456789012
  struct Case {
    const char* name;
    uint8_t attribute;
    uint32_t size;
    const char* line;
  } cases[] = {
      {"REPORT.TXT", 0x20, 12345, "REPORT   TXT        12,345 03-15-96  10:42a\r\n"},
      {"EMPTY", 0x20, 0, "EMPTY                    0 03-15-96  10:42a\r\n"},
      {"NINE.X", 0x20, 999, "NINE     X             999 03-15-96  10:42a\r\n"},
      {"ABCDEFGH.ABC", 0x21, 1000, "ABCDEFGH ABC         1,000 03-15-96  10:42a\r\n"},
      {"BIG.DAT", 0x20, 999999999, "BIG      DAT   999,999,999 03-15-96  10:42a\r\n"},
      {"HUGE.DAT", 0x20, 1000000000, "HUGE     DAT 1,000,000,000 03-15-96  10:42a\r\n"},
      {"MAX.DAT", 0x20, 4294967295u, "MAX      DAT 4,294,967,295 03-15-96  10:42a\r\n"},
      {"ARCHIVE", 0x10, 0, "ARCHIVE      <DIR>         03-15-96  10:42a\r\n"},
      {"DIR.EXT", 0x12, 0, "DIR      EXT <DIR>         03-15-96  10:42a\r\n"},
      {".", 0x10, 0, ".            <DIR>         03-15-96  10:42a\r\n"},
      {"..", 0x10, 0, "..           <DIR>         03-15-96  10:42a\r\n"},
  };
  for (const Case& c : cases) {
    std::string line = EntryText(c.name, c.attribute, c.size, Date(1996, 3, 15), Time(10, 42));
    EXPECT_EQ(line, c.line) << c.name;
    // With CR in column 43 the LF falls in 44 on every one of these lines, whatever the name or
    // size.
    EXPECT_EQ(line.find('\n'), 44u) << c.name;  // the record form needs column 40 or later
  }
  // A three-digit year takes column 35; the time stays in columns 37 to 42.
  EXPECT_EQ(EntryText("A", 0x20, 1, Date(2100, 1, 1), Time(0, 15)),
            "A                        1 01-01-100  0:15a\r\n");
}

// Covers the lines that are not entries. The root's heading keeps its single backslash and other
// directories have none at the end, a difference that the read-back test relies on when it joins
// directory and file names.
TEST(DirsnapLines, DirectoryVolumeAndCountLines) {
  dirsnap::ListingLine line;
  dirsnap::DirectoryLine('C', "\\", &line);
  EXPECT_EQ(std::string(line.text, line.length), "Directory of C:\\\r\n");
  dirsnap::DirectoryLine('D', "\\UTILS\\ARC", &line);
  EXPECT_EQ(std::string(line.text, line.length), "Directory of D:\\UTILS\\ARC\r\n");
  dirsnap::VolumeLine('C', "", &line);
  EXPECT_EQ(std::string(line.text, line.length), " Volume in drive C has no label\r\n");
  dirsnap::VolumeLine('C', "WORK", &line);
  EXPECT_EQ(std::string(line.text, line.length), " Volume in drive C is WORK\r\n");
  dirsnap::CountLine(3, 54645, &line);
  EXPECT_EQ(std::string(line.text, line.length), "        3 file(s)         54,645 bytes\r\n");
  // Counts wider than their fields still leave column 0 blank.
  dirsnap::CountLine(123456789, 18446744073709551615ull, &line);
  // The count normally ends in column 8. "123,456,789" is 11 characters, too wide for those nine
  // columns, so the line grows to the right behind one blank. A digit in column 0 would make the
  // reader take the line for a file, since it skips count lines by their leading blank.
  EXPECT_EQ(std::string(line.text, line.length),
            " 123,456,789 file(s) 18,446,744,073,709,551,615 bytes\r\n");
}

// ---------------------------------------------------------------------------
// Runs

// Standard output and standard error of the test process, caught in files
// while a program runs in-process.
class CapturedOutput {
 public:
  // Flushes both streams before the switch, so that text already buffered by the test process goes
  // to its real output and not into the capture files.
  CapturedOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    Redirect(1, &saved_out_, &out_path_);
    Redirect(2, &saved_err_, &err_path_);
  }
  // Gives the descriptors back even when a test leaves its scope early; after an explicit
  // Restore() this does nothing.
  ~CapturedOutput() { Restore(); }
  void Restore() {
    // A negative descriptor means that the output was already restored. Without this check the
    // destructor's second call would duplicate closed descriptors and overwrite the captured text
    // with that of files already removed.
    if (saved_out_ < 0) return;
    dup2(saved_out_, 1);
    dup2(saved_err_, 2);
    close(saved_out_);
    close(saved_err_);
    saved_out_ = saved_err_ = -1;
    // The files are read only after descriptors 1 and 2 point back to the real output. Out() and
    // Err() are therefore empty until Restore() has run.
    out_ = Slurp(out_path_);
    err_ = Slurp(err_path_);
  }
  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  // Sends one descriptor to a new temporary file. The original is duplicated into `saved` first,
  // because dup2 closes what `fd` held, and Restore() would have nothing to go back to.
  static void Redirect(int fd, int* saved, std::string* path) {
    char name[] = "/tmp/dirsnap-output-XXXXXX";
    // mkstemp writes the unique suffix into its argument, which is why the template is a local
    // array and not a pointer to a literal.
    int file = mkstemp(name);
    *path = name;
    *saved = dup(fd);
    dup2(file, fd);
    // `fd` now refers to the same open file, so this extra descriptor is not needed.
    close(file);
  }
  // Returns the file's bytes and deletes the file, so each capture can be read once. Binary mode
  // keeps the CR LF pairs that the tests compare. An empty file gives an empty string: inserting
  // no characters sets the stream's fail bit, which str() ignores.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::remove(path.c_str());
    return bytes.str();
  }
  int saved_out_ = -1, saved_err_ = -1;
  std::string out_path_, err_path_, out_, err_;
};

// Carries the pass size into the program. Scenario::Run gets a plain function, made from a lambda
// with no captures, and such a lambda can reach a namespace variable but not RunDirsnap's
// parameter.
uint16_t entries_per_pass = 0;

struct DirsnapRun {
  headless::RunResult result;
  std::string out, err;
};

// Runs DIRSNAP as the host program does, with `tail` as its command line.
DirsnapRun RunDirsnap(Scenario& drive, const std::string& tail = "", uint16_t per_pass = 0) {
  // Set on every run, so a pass size from an earlier run cannot carry over into the next.
  entries_per_pass = per_pass;
  drive.CommandTail(tail);
  DirsnapRun run;
  CapturedOutput output;
  run.result =
      drive.Run(+[] { machine::Exit(dirsnap_host::ListWithHostReport(entries_per_pass)); });
  // Called here and not left to the destructor, since the captured text is filled in by Restore()
  // and has to be copied into the result before the return.
  output.Restore();
  run.out = output.Out();
  run.err = output.Err();
  return run;
}

// Splits a listing after each LF and keeps the CR LF on every line, so callers can check line ends
// and count columns from the real start. Bytes after the last LF are not returned but fail the
// expectation below; an empty listing gives no lines and passes.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(bytes.substr(start, end - start + 1));
  EXPECT_EQ(start, bytes.size()) << "the listing ends with its last line's LF";
  return lines;
}

// A small tree whose every stamp is known:
//   \A.TXT, \B\ (with \B\X\ and \B\X\DEEP.BIN), \C.DAT, \ZED\ (with \ZED\Z.TXT)
// Depth first, \B's tree comes before \C.DAT's directory's next subdirectory.
void MakeSmallTree(Scenario& drive) {
  // All files are written before any stamp is set, because creating an entry changes the
  // modification time of the folder that holds it. Stamping \B first and then writing into it
  // would lose the stamp.
  drive.WriteFile("A.TXT", "");
  drive.WriteFile("C.DAT", std::string(12345, 'c'));
  drive.WriteFile("B/X/DEEP.BIN", std::string(999, 'd'));
  drive.WriteFile("B/ONE.K", std::string(1000, 'k'));
  drive.WriteFile("ZED/Z.TXT", "z");
  drive.SetStamp("A.TXT", 1999, 12, 31, 0, 0, 0);
  drive.SetStamp("C.DAT", 2000, 1, 1, 12, 0, 0);
  drive.SetStamp("B/X/DEEP.BIN", 2100, 1, 1, 0, 15, 0);
  drive.SetStamp("B/ONE.K", 1999, 7, 4, 12, 30, 0);
  // The even second 58 fits DOS's two-second steps, and the listing shows only 11:59p.
  drive.SetStamp("ZED/Z.TXT", 2000, 1, 1, 23, 59, 58);
  drive.SetStamp("B/X", 1996, 3, 15, 10, 42, 0);
  drive.SetStamp("B", 1995, 12, 1, 22, 5, 0);
  drive.SetStamp("ZED", 1994, 5, 31, 6, 22, 0);
}

// Each directory is listed whole, with files and subdirectories mixed in name order, before its
// subdirectories follow. "." and ".." both show the listed directory's own stamp: in \B\X the ".."
// line has 03-15-96, not \B's 12-01-95. Counts take files only, and the total is 0 + 12,345 +
// 1,000 + 999 + 1 = 14,345 bytes.
const char kSmallTreeListing[] =
    " Volume in drive C has no label\r\n"
    "Directory of C:\\\r\n"
    "\r\n"
    "A        TXT             0 12-31-99   0:00a\r\n"
    "B            <DIR>         12-01-95  10:05p\r\n"
    "C        DAT        12,345 01-01-00  12:00p\r\n"
    "ZED          <DIR>         05-31-94   6:22a\r\n"
    "        2 file(s)         12,345 bytes\r\n"
    "\r\n"
    "Directory of C:\\B\r\n"
    "\r\n"
    ".            <DIR>         12-01-95  10:05p\r\n"
    "..           <DIR>         12-01-95  10:05p\r\n"
    "ONE      K           1,000 07-04-99  12:30p\r\n"
    "X            <DIR>         03-15-96  10:42a\r\n"
    "        1 file(s)          1,000 bytes\r\n"
    "\r\n"
    "Directory of C:\\B\\X\r\n"
    "\r\n"
    ".            <DIR>         03-15-96  10:42a\r\n"
    "..           <DIR>         03-15-96  10:42a\r\n"
    "DEEP     BIN           999 01-01-100  0:15a\r\n"
    "        1 file(s)            999 bytes\r\n"
    "\r\n"
    "Directory of C:\\ZED\r\n"
    "\r\n"
    ".            <DIR>         05-31-94   6:22a\r\n"
    "..           <DIR>         05-31-94   6:22a\r\n"
    "Z        TXT             1 01-01-00  11:59p\r\n"
    "        1 file(s)              1 bytes\r\n"
    "\r\n"
    "     Total files listed:\r\n"
    "        5 file(s)         14,345 bytes\r\n";

// Runs the lister twice on the same tree, with the host's report and as the plain DOS program, and
// expects identical bytes. The four directories in the message include the root.
TEST(Dirsnap, ListsASmallTreeByteForByte) {
  Scenario drive;
  MakeSmallTree(drive);
  DirsnapRun run = RunDirsnap(drive);
  EXPECT_TRUE(run.result.exited);
  EXPECT_EQ(run.result.exit_code, dirsnap::ExitListed);
  EXPECT_EQ(drive.ReadFile("DIR_FILS.LST"), kSmallTreeListing);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "DIR_FILS.LST written: 4 dir(s), 5 file(s)\r\n");
  EXPECT_EQ(run.result.open_handles, 0);
  // The program as DOS starts it, without the host's hooks: the same file.
  drive.WriteFile("DIR_FILS.LST", "");
  CapturedOutput output;
  headless::RunResult plain = drive.Run(dirsnap::DirsnapMain);
  output.Restore();
  EXPECT_TRUE(plain.exited);
  EXPECT_EQ(plain.exit_code, dirsnap::ExitListed);
  // The listing was emptied before the second run, so this match cannot come from the file that
  // the first run left.
  EXPECT_EQ(drive.ReadFile("DIR_FILS.LST"), kSmallTreeListing);
}

TEST(Dirsnap, AHostFileBeyondTheDosSizeShowsTheLargestDosSize) {
  Scenario drive;
  drive.WriteFile("BIG/ONE.GIG", "");
  drive.WriteFile("BIG/FIVE.GIG", "");
  // Growing an empty file sets its size without writing gigabytes where the host's file system
  // supports sparse files.
  std::filesystem::resize_file(drive.HostPath("BIG/ONE.GIG"), 1000000000);
  std::filesystem::resize_file(drive.HostPath("BIG/FIVE.GIG"), 5000000000);
  RunDirsnap(drive);
  std::string listing = drive.ReadFile("DIR_FILS.LST");
  // Starting the pattern at the previous line's end ties it to column 0, so this checks the
  // columns as well as the number.
  EXPECT_NE(listing.find("\r\nFIVE     GIG 4,294,967,295 "), std::string::npos) << listing;
  EXPECT_NE(listing.find("\r\nONE      GIG 1,000,000,000 "), std::string::npos) << listing;
  // The sum uses the sizes as shown: 4,294,967,295 + 1,000,000,000 = 5,294,967,295. It is larger
  // than 32 bits can hold, so a 32-bit total would wrap.
  EXPECT_NE(listing.find("        2 file(s)  5,294,967,295 bytes\r\n"), std::string::npos);
}

TEST(Dirsnap, ListsTheWholeDriveFromAnyDirectoryIntoThatDirectory) {
  Scenario drive;
  // An earlier listing there is replaced without a new directory entry, so
  // \B\X keeps its stamp.
  drive.WriteFile("B/X/DIR_FILS.LST", "earlier");
  // Has to come after the earlier listing is written: MakeSmallTree stamps \B\X at its end, and a
  // file created there later would change that stamp and so the expected lines.
  MakeSmallTree(drive);
  drive.StartIn("\\B\\X");
  RunDirsnap(drive);
  // Written in \B\X, and left out of \B\X's own lines, which cannot give
  // its final size; everything else as from the root.
  EXPECT_EQ(drive.ReadFile("B/X/DIR_FILS.LST"), kSmallTreeListing);
  EXPECT_FALSE(drive.Exists("DIR_FILS.LST"));
}

// Only the file being written is left out of the listing. One with the same name in another
// directory is listed with its real size, here 3 bytes.
TEST(Dirsnap, AnEarlierListingElsewhereIsAnOrdinaryFile) {
  Scenario drive;
  drive.WriteFile("OLD/DIR_FILS.LST", "old");
  drive.WriteFile("DIR_FILS.LST", "to be replaced");
  RunDirsnap(drive);
  std::string listing = drive.ReadFile("DIR_FILS.LST");
  EXPECT_NE(listing.find("Directory of C:\\OLD\r\n\r\n.  "), std::string::npos);
  EXPECT_NE(listing.find("\r\nDIR_FILS LST             3 "), std::string::npos) << listing;
  // Two searches, one from the root's heading and one from \OLD's, have to reach the same place.
  // If the root listed its own DIR_FILS.LST, the first search would stop earlier. The check above
  // has already ruled out that both find nothing.
  EXPECT_EQ(listing.find("DIR_FILS LST", listing.find("Directory of C:\\\r\n")),
            listing.find("DIR_FILS LST", listing.find("Directory of C:\\OLD")))
      << "the root's own listing file is not listed";
}

// Directory lines of a listing, in order.
std::vector<std::string> DirectoryOrder(const std::string& listing) {
  // A heading is known by the small "i" in column 1, which upper-case DOS names cannot have.
  // Cutting 13 characters in front ("Directory of ") and CR LF at the end leaves "C:\B" of
  // "Directory of C:\B".
  std::vector<std::string> order;
  for (const std::string& line : Lines(listing))
    if (line.size() > 1 && line[1] == 'i') order.push_back(line.substr(13, line.size() - 15));
  return order;
}

TEST(Dirsnap, DirectoriesComeDepthFirstInNameOrder) {
  Scenario drive;
  // Made in an order unlike the names' so that the host's order shows.
  for (const char* path : {"Z/A/1/F", "A2/F", "A/Z/F", "A/B/C/D/F", "A.X/F", "A/B/E/F", "A-/F"})
    drive.WriteFile(path, "f");
  DirsnapRun run = RunDirsnap(drive);
  // By name and then extension, as DIR orders them: "A" before "A-" before "A.X" ("A" + "X").
  std::vector<std::string> expected = {
      "C:\\",    "C:\\A",  "C:\\A\\B", "C:\\A\\B\\C", "C:\\A\\B\\C\\D", "C:\\A\\B\\E", "C:\\A\\Z",
      "C:\\A.X", "C:\\A-", "C:\\A2",   "C:\\Z",       "C:\\Z\\A",       "C:\\Z\\A\\1"};
  // A.X sorts as name "A" with extension "X", so it follows A directly and comes before A-, whose
  // name is longer. Comparing whole strings would turn the two around, as "-" (0x2D) is below "."
  // (0x2E).
  EXPECT_EQ(DirectoryOrder(drive.ReadFile("DIR_FILS.LST")), expected);
}

// The directory has 13 different DOS names, more than the largest pass of 11, so each pass size
// tried needs several passes. Sorting has to hold across their borders: an entry lost or repeated
// between two passes would change the file.
TEST(Dirsnap, ListingInPassesGivesTheSameFile) {
  Scenario drive;
  for (const char* name : {"Q", "B.TXT", "A", "Z.Z", "M.1", "M", "K.K", "C", "Y", "D.DD"})
    drive.WriteFile(std::string("DIR/") + name, name);
  drive.WriteFile("DIR/readme.txt", "lower");  // the same DOS name as README.TXT
  drive.WriteFile("DIR/README.TXT", "upper");
  drive.MakeDirectory("DIR/SUB1");
  drive.MakeDirectory("DIR/SUB0");
  RunDirsnap(drive);
  std::string whole = drive.ReadFile("DIR_FILS.LST");
  for (uint16_t per_pass : {1, 2, 3, 11}) {
    RunDirsnap(drive, "", per_pass);
    EXPECT_EQ(drive.ReadFile("DIR_FILS.LST"), whole) << per_pass << " entries a pass";
  }
  // The first and the last match are the same when the name occurs once, but also when it does not
  // occur at all, which the next check excludes.
  EXPECT_EQ(whole.find("README   TXT"), whole.rfind("README   TXT")) << "listed once:\n" << whole;
  EXPECT_NE(whole.find("README   TXT"), std::string::npos);
}

// The host machine's services with some names marked hidden or system, as
// DOS finds them: only when the search asks for them. The root also holds a
// volume label.
const machine::Services* real_services = nullptr;
// These are namespace variables because the replacements are plain functions with no object to
// keep state in. There is one result list, so a new search drops whatever an earlier one had left;
// a search has to be read to its end before the next starts.
machine::Services marked_services;
std::vector<machine::FindData> marked_found;
size_t marked_next = 0;

uint8_t MarkOf(const char* name) {
  if (std::strcmp(name, "SECRET.SYS") == 0)
    return machine::AttributeHidden | machine::AttributeSystem;
  if (std::strcmp(name, "HIDDEN") == 0 || std::strcmp(name, "HID.TXT") == 0)
    return machine::AttributeHidden;
  return 0;
}

// Hands out the collected entries in order. At the end it returns false and leaves `found` as it
// was.
bool MarkedFindNext(machine::FindData* found) {
  if (marked_next >= marked_found.size()) return false;
  *found = marked_found[marked_next++];
  return true;
}

// Runs the real search to its end at once, adds the marks and keeps what the caller asked for;
// MarkedFindNext then serves the results. The label is put first, so a volume search of the root
// gets it as its first match.
bool MarkedFindFirst(const char* pattern, uint8_t attributes, machine::FindData* found) {
  marked_found.clear();
  marked_next = 0;
  if (attributes == machine::AttributeVolume && std::strcmp(pattern, "C:\\*.*") == 0) {
    machine::FindData label;
    label.attribute = machine::AttributeVolume;
    std::strcpy(label.name, "WORKDISK.123");
    marked_found.push_back(label);
  }
  machine::FindData entry;
  // The real search is asked for more than the caller wanted, so that the filter below and not the
  // host decides what is dropped.
  for (bool more = real_services->find_first(pattern, attributes | 0x16, &entry); more;
       more = real_services->find_next(&entry)) {
    entry.attribute |= MarkOf(entry.name);
    // Drops an entry that has a bit of 0x16 which the caller did not ask for. An entry of 0x12 in
    // a search for 0x10 leaves 0x02 and is dropped; in a search for 0x16 nothing is left over and
    // it is kept.
    if ((entry.attribute & 0x16 & ~attributes) == 0) marked_found.push_back(entry);
  }
  // The first match goes through the same path as the later ones, so an empty result returns false
  // here as well.
  return MarkedFindNext(found);
}

TEST(Dirsnap, ListsHiddenAndSystemEntriesAndTheVolumeLabel) {
  Scenario drive;
  drive.WriteFile("SECRET.SYS", "s");
  drive.WriteFile("HIDDEN/HID.TXT", "h");
  drive.WriteFile("PLAIN.TXT", "p");
  drive.CommandTail("");
  CapturedOutput output;
  headless::RunResult result = drive.Run(+[] {
    real_services = machine::Installed();
    // The whole table is copied before two entries are replaced, so every other service stays the
    // real one.
    marked_services = *real_services;
    marked_services.find_first = MarkedFindFirst;
    marked_services.find_next = MarkedFindNext;
    machine::Install(&marked_services);
    machine::Exit(dirsnap::MakeListing(dirsnap::WalkHooks{nullptr, nullptr}));
  });
  output.Restore();
  EXPECT_EQ(result.exit_code, dirsnap::ExitListed);
  std::vector<std::string> lines = Lines(drive.ReadFile("DIR_FILS.LST"));
  ASSERT_GE(lines.size(), 12u);
  // The search returns the label as "WORKDISK.123", in the 8.3 form of a file name; the listing
  // joins both parts without the dot.
  EXPECT_EQ(lines[0], " Volume in drive C is WORKDISK123\r\n");
  EXPECT_EQ(lines[3].substr(0, 18), "HIDDEN       <DIR>");
  EXPECT_EQ(lines[4].substr(0, 12), "PLAIN    TXT");
  EXPECT_EQ(lines[5].substr(0, 12), "SECRET   SYS");
  EXPECT_EQ(lines[8], "Directory of C:\\HIDDEN\r\n");
  EXPECT_EQ(lines[12].substr(0, 12), "HID      TXT");
}

TEST(Dirsnap, ListsEntriesTheHostKeepsHidden) {
  Scenario drive;
  drive.WriteFile("IO.SYS", "i");
  drive.WriteFile("CACHE/C.DAT", "c");
  // Keeping the attributes needs extended attributes on the host's file system. Where either call
  // fails the test is skipped, as the host then has nothing hidden to find.
  if (!host::KeepDosAttributes(drive.HostPath("IO.SYS"), 0x27) ||
      !host::KeepDosAttributes(drive.HostPath("CACHE"), 0x12))
    GTEST_SKIP() << "no user extended attributes on " << drive.Root();
  RunDirsnap(drive);
  std::string listing = drive.ReadFile("DIR_FILS.LST");
  EXPECT_EQ(DirectoryOrder(listing), (std::vector<std::string>{"C:\\", "C:\\CACHE"}));
  EXPECT_NE(listing.find("\r\nIO       SYS             1 "), std::string::npos) << listing;
}

// Entries left out are reported on standard error with their host paths, and the run still ends as
// listed. A folder counts once, so LEFT.JS inside node_modules adds nothing to the 4. The two
// spellings of README.TXT have different lengths, 10 and 5 bytes, so the size shows which of them
// was listed.
TEST(Dirsnap, ReportsWhatTheHostHoldsWithoutADosName) {
  Scenario drive;
  drive.WriteFile("KEEP.TXT", "k");
  drive.WriteFile("Long File Name.txt", "x");
  drive.WriteFile("node_modules/LEFT.JS", "x");
  drive.WriteFile("SUB/.hidden", "x");
  drive.WriteFile("SUB/readme.txt", "lower case");
  drive.WriteFile("SUB/README.TXT", "upper");
  DirsnapRun run = RunDirsnap(drive);
  EXPECT_EQ(run.result.exit_code, dirsnap::ExitListed);
  EXPECT_EQ(run.err, "dirsnap: file without a DOS 8.3 name, not listed: " +
                         drive.HostPath("Long File Name.txt") +
                         "\r\n"
                         "dirsnap: folder without a DOS 8.3 name, not listed with its contents: " +
                         drive.HostPath("node_modules") +
                         "\r\n"
                         "dirsnap: file without a DOS 8.3 name, not listed: " +
                         drive.HostPath("SUB/.hidden") +
                         "\r\n"
                         "dirsnap: file with the DOS name of another entry, not listed: " +
                         drive.HostPath("SUB/readme.txt") +
                         "\r\n"
                         "dirsnap: 4 host entries left out of the listing\r\n");
  std::string listing = drive.ReadFile("DIR_FILS.LST");
  EXPECT_EQ(DirectoryOrder(listing), (std::vector<std::string>{"C:\\", "C:\\SUB"}));
  EXPECT_NE(listing.find("README   TXT             5 "), std::string::npos)
      << "the entry that the name opens:\n"
      << listing;
  EXPECT_EQ(listing.find("README   TXT             5 ", listing.find("README") + 1),
            std::string::npos);
}

TEST(Dirsnap, DoesNotEnterALinkBackToAParentFolder) {
  Scenario drive;
  drive.WriteFile("TOP/SUB/F.TXT", "f");
  // The link's ".." is resolved from the folder that holds it, TOP/SUB, so UP leads to TOP.
  std::filesystem::create_directory_symlink("..", drive.HostPath("TOP/SUB/UP"));
  std::filesystem::create_directory_symlink(drive.HostPath("TOP/SUB"), drive.HostPath("SAME"));
  DirsnapRun run = RunDirsnap(drive);
  EXPECT_EQ(run.result.exit_code, dirsnap::ExitListed);
  // SAME is another way to TOP\SUB, and SAME\UP to TOP: both are listed,
  // as neither is one of its own parents; SAME\UP\SUB is SAME again.
  EXPECT_EQ(
      DirectoryOrder(drive.ReadFile("DIR_FILS.LST")),
      (std::vector<std::string>{"C:\\", "C:\\SAME", "C:\\SAME\\UP", "C:\\TOP", "C:\\TOP\\SUB"}));
  EXPECT_EQ(run.err,
            "dirsnap: a link back to a parent folder, not entered: C:\\SAME\\UP\\SUB\r\n"
            "dirsnap: a link back to a parent folder, not entered: C:\\TOP\\SUB\\UP\r\n"
            "dirsnap: 2 host entries left out of the listing\r\n");
}

// A link out of the drive reaches nothing for SIGWARD: the listing leaves
// it out, rather than list a folder that the creation could not enter or a
// file that it could not open, and says so.
TEST(Dirsnap, LeavesOutALinkOutOfTheDrive) {
  Scenario drive;
  drive.WriteFile("KEEP.TXT", "k");
  // A sibling of the drive's root: its path begins with the root's, yet it lies outside, so
  // comparing path beginnings without a separator would take it for part of the drive.
  const std::string outside = drive.Root() + "-outside";
  std::filesystem::create_directories(outside + "/INNER");
  std::filesystem::create_directory_symlink(outside, drive.HostPath("OUT"));
  std::FILE* file = std::fopen((outside + "/FILE.TXT").c_str(), "w");
  std::fclose(file);
  std::filesystem::create_symlink(outside + "/FILE.TXT", drive.HostPath("FILE.TXT"));
  DirsnapRun run = RunDirsnap(drive);
  // Removed before the checks, so a failing one does not leave the folder behind. The run has
  // finished with the links by then.
  std::filesystem::remove_all(outside);
  EXPECT_EQ(run.result.exit_code, dirsnap::ExitListed);
  std::string listing = drive.ReadFile("DIR_FILS.LST");
  EXPECT_EQ(DirectoryOrder(listing), (std::vector<std::string>{"C:\\"}));
  EXPECT_EQ(listing.find("FILE     TXT"), std::string::npos) << listing;
  EXPECT_EQ(
      run.err,
      "dirsnap: file out of the drive through a link, not listed: " + drive.HostPath("FILE.TXT") +
          "\r\n"
          "dirsnap: folder out of the drive through a link, not listed with its contents: " +
          drive.HostPath("OUT") +
          "\r\n"
          "dirsnap: 2 host entries left out of the listing\r\n");
}

TEST(Dirsnap, LeavesOutATreeWhosePathTheReaderCouldNotHold) {
  Scenario drive;
  // 22 levels of 8 characters make a path of 198; the 23rd would make 207.
  std::string path;
  // Builds LEVEL000 to LEVEL022. Each level adds 9 characters with its backslash, so 22 levels
  // make 198 and 23 make 207.
  for (int level = 0; level < 23; ++level)
    path += (level ? "/" : "") + std::string("LEVEL") + (level < 10 ? "00" : "0") +
            std::to_string(level);
  drive.WriteFile(path + "/F.TXT", "f");
  DirsnapRun run = RunDirsnap(drive);
  EXPECT_EQ(run.result.exit_code, dirsnap::ExitListed);
  std::vector<std::string> order = DirectoryOrder(drive.ReadFile("DIR_FILS.LST"));
  // The root and 22 levels. The deepest heading is "C:" and the 198 characters, and the message
  // names the level after it.
  ASSERT_EQ(order.size(), 23u);
  EXPECT_EQ(order.back().size(), 2u + 198u);
  EXPECT_EQ(run.err,
            "dirsnap: path too long, its tree is not listed: " + order.back() + "\\LEVEL022\r\n");
}

// ---------------------------------------------------------------------------
// Failures

TEST(Dirsnap, AListingThatCannotBeWrittenIsReportedAndNotLeftBehind) {
  // A failed create has its own message, as there is no file yet to delete. Failed writes and a
  // failed close share the other one: an error that appears only at the close also means that the
  // listing cannot be relied on.
  struct Case {
    Fault fault;
    const char* message;
  } cases[] = {
      {{Service::CreateFile, 1, "DIR_FILS.LST"}, "dirsnap: cannot create DIR_FILS.LST\r\n"},
      {{Service::WriteFile, 1, "DIR_FILS.LST"},
       "dirsnap: cannot write DIR_FILS.LST (disk full?); the incomplete listing is deleted\r\n"},
      {{Service::WriteFile, 1, "DIR_FILS.LST", 100},
       "dirsnap: cannot write DIR_FILS.LST (disk full?); the incomplete listing is deleted\r\n"},
      {{Service::WriteFile, 2, "DIR_FILS.LST"},
       "dirsnap: cannot write DIR_FILS.LST (disk full?); the incomplete listing is deleted\r\n"},
      {{Service::CloseFile, 1, "DIR_FILS.LST"},
       "dirsnap: cannot write DIR_FILS.LST (disk full?); the incomplete listing is deleted\r\n"},
  };
  Scenario drive;
  // More than one block of lines: the first write happens during the walk.
  for (int i = 0; i < 1600; ++i) drive.WriteFile("MANY/F" + std::to_string(i), "");
  for (const Case& c : cases) {
    drive.Fail(c.fault);
    DirsnapRun run = RunDirsnap(drive);
    EXPECT_TRUE(run.result.exited);
    EXPECT_EQ(run.result.exit_code, dirsnap::ExitNotWritten);
    // Shows that the fault was really reached; a run that never made the failing call would prove
    // nothing about it.
    EXPECT_EQ(run.result.faults_triggered, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(drive.Exists("DIR_FILS.LST"));
    EXPECT_EQ(run.result.open_handles, 0);
  }
  // The same drive without a fault lists normally, so the failures above left nothing behind that
  // blocks a later run. 1,600 lines of 45 bytes are 72,000, well over the limit checked below.
  DirsnapRun run = RunDirsnap(drive);
  EXPECT_EQ(run.result.exit_code, dirsnap::ExitListed);
  EXPECT_GT(drive.ReadFile("DIR_FILS.LST").size(), 60000u);
}

TEST(Dirsnap, WithoutMemoryItEndsWithAMessage) {
  Scenario drive;
  drive.Fail({Service::AllocateBlock, 2, ""});
  DirsnapRun run = RunDirsnap(drive);
  // Lack of memory has an exit code and a message of its own, apart from those of a listing that
  // cannot be written, and leaves no file either.
  EXPECT_EQ(run.result.exit_code, dirsnap::ExitNoMemory);
  EXPECT_EQ(run.err, "dirsnap: not enough memory\r\n");
  EXPECT_FALSE(drive.Exists("DIR_FILS.LST"));
}

// ---------------------------------------------------------------------------
// Drives

TEST(Dirsnap, ListsAnotherDriveIntoTheCurrentDirectory) {
  Scenario drive;
  drive.MapDrive('D', drive.HostPath("other"));
  drive.WriteFile("other/DATA/D.TXT", "d");
  drive.SetStamp("other/DATA/D.TXT", 2000, 1, 1, 12, 0, 0);
  drive.WriteFile("other/DIR_FILS.LST", "an earlier listing on D: is an ordinary file");
  // Lower case and blanks or tabs around the drive are accepted.
  for (const char* tail : {"D:", " d: ", "\tD:"}) {
    DirsnapRun run = RunDirsnap(drive, tail);
    EXPECT_EQ(run.result.exit_code, dirsnap::ExitListed) << tail;
    // DOS numbers drives from 0 for A:, so 2 is C:.
    EXPECT_EQ(drive.CurrentDrive(), 2) << "C: stays the current drive";
    std::vector<std::string> lines = Lines(drive.ReadFile("DIR_FILS.LST"));
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], " Volume in drive D has no label\r\n");
    EXPECT_EQ(lines[1], "Directory of D:\\\r\n");
    EXPECT_EQ(lines[3].substr(0, 18), "DATA         <DIR>");
    // The listing goes to C:, so the file of the same name on D: is not the one being written and
    // is listed, with the 44 bytes of its text.
    EXPECT_EQ(lines[4].substr(0, 26), "DIR_FILS LST            44");
    EXPECT_EQ(lines[7], "Directory of D:\\DATA\r\n");
    EXPECT_EQ(lines[11], "D        TXT             1 01-01-00  12:00p\r\n");
  }
}

TEST(Dirsnap, RefusesACommandLineThatNamesNoDrive) {
  // Only Q: has the right form and fails for want of a drive. The others get the usage line: a
  // path behind the drive, two drives, a digit for the letter, a missing colon. All end with the
  // same exit code and write no file.
  struct Case {
    const char* tail;
    const char* message;
  } cases[] = {
      {"Q:", "dirsnap: drive Q: does not exist\r\n"},
      {"D:\\DOS",
       "dirsnap: usage: dirsnap [X:]  (writes DIR_FILS.LST of drive X: or the current drive)\r\n"},
      {"C: D:",
       "dirsnap: usage: dirsnap [X:]  (writes DIR_FILS.LST of drive X: or the current drive)\r\n"},
      {"1:",
       "dirsnap: usage: dirsnap [X:]  (writes DIR_FILS.LST of drive X: or the current drive)\r\n"},
      {"C",
       "dirsnap: usage: dirsnap [X:]  (writes DIR_FILS.LST of drive X: or the current drive)\r\n"},
  };
  for (const Case& c : cases) {
    Scenario drive;
    DirsnapRun run = RunDirsnap(drive, c.tail);
    EXPECT_EQ(run.result.exit_code, dirsnap::ExitBadDrive) << c.tail;
    EXPECT_EQ(run.err, c.message) << c.tail;
    EXPECT_FALSE(drive.Exists("DIR_FILS.LST")) << c.tail;
  }
}

// ---------------------------------------------------------------------------
// Read back

// The listing reader's rules for one line, tested in their order.
enum class LineKind { Directory, Subdirectory, Skipped, File };

// The order of the tests matters. A directory entry begins with a name like a file does, so the
// search for "<" in columns 13 to 18 has to come before the fall-through to File. The small "i"
// and "o" in column 1 cannot match an entry, as DOS names are in upper case.
LineKind ClassifyListingLine(const std::string& line) {
  if (line.size() > 1 && line[1] == 'i') return LineKind::Directory;
  for (size_t column = 13; column <= 18 && column < line.size(); ++column)
    if (line[column] == '<') return LineKind::Subdirectory;
  if (line[0] == '\r' || line[0] == ' ' || (line.size() > 1 && line[1] == 'o'))
    return LineKind::Skipped;
  return LineKind::File;
}

// The name that the reader builds from a file line.
std::string TargetNameOf(const std::string& line) {
  // The name ends at the first blank and the extension starts in column 9: "DEEP     BIN" gives
  // "DEEP.BIN". A blank in column 9 means no extension, and then no dot is added.
  std::string name = line.substr(0, line.find(' '));
  if (line[9] != ' ') name += "." + line.substr(9, line.find(' ', 9) - 9);
  return name;
}

// Reads the listing by the reader's rules and compares the paths it yields with a separate walk of
// the host's folders, in both directions: a file missing from the listing and one listed without
// existing both fail.
TEST(Dirsnap, TheReaderFindsEveryFileOfTheDriveInTheListing) {
  Scenario drive;
  MakeSmallTree(drive);
  drive.WriteFile("B/X/Y/Z/ABCDEFGH.IJK", "8.3");
  drive.WriteFile("NOEXT/FILE", "");
  drive.WriteFile("Not A Dos Name/F.TXT", "");
  drive.WriteFile("DIR.EXT/IN.DIR", "");
  RunDirsnap(drive);

  std::set<std::string> listed;
  std::set<std::string> directories;
  std::string directory;
  for (const std::string& line : Lines(drive.ReadFile("DIR_FILS.LST"))) {
    ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
    switch (ClassifyListingLine(line)) {
      case LineKind::Directory:
        ASSERT_EQ(line.substr(0, 13), "Directory of ");
        // Skips the 15 characters of "Directory of C:" and drops CR LF, so "Directory of C:\B\X"
        // leaves "\B\X" and the root leaves "\".
        directory = line.substr(15, line.size() - 17);
        directories.insert(directory);
        break;
      case LineKind::File: {
        ASSERT_FALSE(directory.empty());
        EXPECT_GE(line.size(), 41u) << "LF in column 40 or later: " << line;
        std::string target = TargetNameOf(line);
        // The root already ends in a backslash; a second one would give "\\A.TXT" and match
        // nothing from the host's side.
        listed.insert(directory + (directory == "\\" ? "" : "\\") + target);
        break;
      }
      case LineKind::Subdirectory:
      case LineKind::Skipped:
        break;
    }
  }
  // What the host holds under valid names, with DOS spellings.
  std::set<std::string> files, folders = {"\\"};
  for (auto it = std::filesystem::recursive_directory_iterator(drive.Root());
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    std::string relative = std::filesystem::relative(it->path(), drive.Root()).string();
    // In this tree a blank in the name marks the one folder without a DOS name. Recursion into it
    // is switched off too, since its contents are not listed, though F.TXT alone would be a valid
    // name.
    if (relative.find(' ') != std::string::npos) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    std::string dos = "\\" + relative;
    for (char& c : dos) c = c == '/' ? '\\' : c;
    // The listing leaves itself out, so the host's side has to do the same.
    if (dos == "\\DIR_FILS.LST") continue;
    (it->is_directory() ? folders : files).insert(dos);
  }
  EXPECT_EQ(listed, files);
  EXPECT_EQ(directories, folders);
}

// Feeds the listing to SIGWARD itself and compares the reference file with one derived from the
// listing, so a change of columns that SIGWARD cannot read fails here.
TEST(Dirsnap, SigwardCreatesAReferenceFileFromTheListing) {
  Scenario drive;
  MakeSmallTree(drive);
  drive.WriteFile("B/X/ABC.TXT", "abc");
  RunDirsnap(drive);
  std::string listing = drive.ReadFile("DIR_FILS.LST");
  drive.Keys("CB1{Enter} k");  // Create, Begin, VALID1, the summary's keys
  drive.Run(SigwardMain);
  // The reference file: the listing's directory and file lines, in order,
  // each record with its signature in columns 13 to 22: no directory or
  // file of the listing was missing or unreadable.
  std::string expected;
  for (const std::string& line : Lines(listing)) {
    LineKind kind = ClassifyListingLine(line);
    if (kind == LineKind::Directory) expected += line;
    // The ten marks replace columns 13 to 22 and leave the line's length alone. Of "12,345" in
    // columns 20 to 25 the signature covers "12," and "345" stays.
    if (kind == LineKind::File) expected += line.substr(0, 13) + "##########" + line.substr(23);
  }
  std::string reference = drive.ReadFile("VALID1.REF");
  // Equal lengths keep the byte-by-byte loop below within both strings and its positions aligned.
  ASSERT_EQ(reference.size(), expected.size()) << reference;
  size_t abc = reference.find("ABC      TXT ");
  ASSERT_NE(abc, std::string::npos);
  // The length 10 is given because the signature contains NUL bytes, at which a string built from
  // the literal alone would end.
  EXPECT_EQ(reference.substr(abc + 13, 10), std::string("\x26\x01\x24\x01\x03\0\0\0\0\0", 10));
  for (size_t i = 0; i < expected.size(); ++i) {
    // Signature bytes depend on each file's contents and are passed over; the one of ABC.TXT is
    // checked above.
    if (expected[i] == '#') continue;
    ASSERT_EQ(reference[i], expected[i]) << "at byte " << i;
  }
}

}  // namespace
