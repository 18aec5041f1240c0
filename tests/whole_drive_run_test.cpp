// Validation run 1 over the whole drive, end to end in the headless
// machine: the result lines, the summary, the report file's bytes and the
// failure paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/headless/scenario.h"
#include "shell/sigward.h"
#include "validation_fixture.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using validation_test::DirectoryLine;
using validation_test::FirstScreenWith;
using validation_test::Record;

const std::string kAutoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
const std::string kReadMe = "Read me first.\r\n";
const std::string kBook = "Chapter one.\r\n";
const std::string kCommand = std::string(70000, 'c');  // two chunks
const std::string kData = "data";

// The drive as the reference file saw it. Its directory lines name drive D:,
// while the run goes on drive C:.
void MakeDrive(Scenario& drive) {
  drive.WriteFile("AUTOEXEC.BAT", kAutoexec);
  drive.WriteFile("DOCS/README.TXT", kReadMe);
  drive.WriteFile("DOCS/BOOK.DOC", kBook);
  drive.WriteFile("DOS/COMMAND.COM", kCommand);
  drive.WriteFile("DOS/DATA.BIN", kData);
  drive.WriteFile("GAMES/CHESS.EXE", "chess");
  drive.WriteFile("VALID1.REF",
                  DirectoryLine("\\", 'D') + Record("AUTOEXEC", "BAT", kAutoexec) +
                      DirectoryLine("\\DOCS", 'D') + Record("README", "TXT", kReadMe) +
                      Record("BOOK", "DOC", kBook) + DirectoryLine("\\GAMES", 'D') +
                      Record("CHESS", "EXE", "chess") + DirectoryLine("\\DOS", 'D') +
                      Record("COMMAND", "COM", kCommand) + Record("DATA", "BIN", kData));
}

// Changes the drive after the reference file: AUTOEXEC.BAT edited, README.TXT
// deleted, BOOK.DOC corrupted with its date and time put back, \GAMES gone.
void ChangeDrive(Scenario& drive) {
  drive.WriteFile("AUTOEXEC.BAT", "@ECHO ON\r\nPATH C:\\DOS\r\n");
  std::remove(drive.HostPath("DOCS/README.TXT").c_str());
  drive.WriteFile("DOCS/BOOK.DOC", "Chapter 0ne.\r\n");
  drive.SetStamp("DOCS/BOOK.DOC", 1994, 5, 31, 6, 22, 10);
  std::filesystem::remove_all(drive.HostPath("GAMES"));
}

void ExpectSummary(const headless::Screen& screen, const char* counts[4]) {
  EXPECT_EQ(screen.Text(0), " Results of the Validation process:") << screen.Dump();
  EXPECT_EQ(screen.AttributeOf(0, 0, 36), 0x71);
  EXPECT_EQ(screen.Text(2),
            " Files that were added after the list \"DIR_FILS.LST\" was created could not");
  EXPECT_EQ(screen.Text(3), " be included in the validation.");
  EXPECT_EQ(screen.Text(5),
            "NOTE: If one or more directories are missing, there may be more missing files");
  EXPECT_EQ(screen.Text(6), "      than reported.");
  EXPECT_EQ(screen.Text(8), "See \"SIGWARD.DOC\" for more information.");
  EXPECT_EQ(screen.Text(10), std::string(" ") + counts[0] + " Read errors occurred.");
  EXPECT_EQ(screen.Text(12), std::string(" ") + counts[1] + " Missing file/s.");
  EXPECT_EQ(screen.Text(14), std::string(" ") + counts[2] + " Missing directories.");
  EXPECT_EQ(screen.Text(16),
            std::string(" ") + counts[3] + " File/s that are not exactly the same.");
  EXPECT_EQ(screen.Attribute(10, 0), 0x03);
  EXPECT_EQ(screen.Attribute(10, 1), 0x0A);
  EXPECT_EQ(screen.AttributeOf(16, 1, 20), 0x0A);
}

TEST(WholeDriveRun, UnchangedDriveGivesAnEmptyPageAndFourZeroCounts) {
  Scenario drive;
  MakeDrive(drive);
  // V, the picker's Enter, run 1; a key other than B redraws the screen.
  drive.Keys("V{Enter}1xBx{Esc} k{Esc}");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& first = result.Before(3);
  EXPECT_EQ(first.Text(0), " Validate ALL Files in Current Drive");
  EXPECT_EQ(first.AttributeOf(0, 0, 37), 0x2F);
  EXPECT_EQ(first.Text(2), " Begin validating files");
  EXPECT_EQ(first.Text(4), " Esc aborts");
  EXPECT_EQ(result.Before(4).Dump(), first.Dump());
  // The last page: the standby line, nothing below, the prompt on row 3;
  // "x" and Esc do not leave it, Esc writes it again two rows lower.
  const headless::Screen& page = result.Before(5);
  EXPECT_EQ(page.Text(0), "Please standby (May take several minutes)....") << page.Dump();
  EXPECT_EQ(page.Text(2), "");
  EXPECT_EQ(page.Text(3), "<<<<< Press space bar for report >>>>>");
  EXPECT_EQ(page.AttributeOf(3, 0, 38), 0x0F);
  EXPECT_EQ(result.Before(7).Text(5), "<<<<< Press space bar for report >>>>>");
  const headless::Screen& summary = result.Before(8);
  const char* zeros[4] = {"0", "0", "0", "0"};
  ExpectSummary(summary, zeros);
  EXPECT_EQ(summary.Text(18), " PRESS ANY KEY");
  // Esc at PRESS ANY KEY leads back to the validation menu, as any key.
  EXPECT_EQ(result.Before(9).Text(0), " Validate File/s in Current Drive");
  EXPECT_EQ(result.Before(10).FindRow("SIGNATUREWARDEN"), 1);
  EXPECT_EQ(result.open_handles, 0);
}

// More missing files than a 16-bit counter holds: the count stops at its
// top instead of wrapping to a clean-looking 0.
TEST(WholeDriveRun, ACountPastItsTopShowsTheTop) {
  Scenario drive;
  std::string reference = DirectoryLine("\\", 'C');
  const std::string gone = Record("GONE", "TXT", kData);
  reference.reserve(reference.size() + gone.size() * 65536);
  for (int i = 0; i < 65536; ++i) reference += gone;
  drive.WriteFile("VALID1.REF", reference);
  // Missing files only counted (the main menu's toggle), so no page fills.
  drive.Keys("TV{Enter}1B k{Esc}");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen* summary = FirstScreenWith(result, "PRESS ANY KEY");
  ASSERT_NE(summary, nullptr) << result.last.Dump();
  const char* counts[4] = {"0", "65535", "0", "0"};
  ExpectSummary(*summary, counts);
}

TEST(WholeDriveRun, ListsChangedMissingAndUnreadableFilesUnderAnyDriveLetter) {
  struct Case {
    const char* keys;
    std::vector<std::string> rows;
  } cases[] = {
      {"V{Enter}1B",
       {"\"AUTOEXEC.BAT\" Changed \\", "\"README.TXT\" Unfound \\DOCS",
        "\"BOOK.DOC\" Changed \\DOCS", "Path:\\GAMES Unfound", "Read error in \"DATA.BIN\" \\DOS"}},
      // The main menu's toggle: missing files and directories are counted only.
      {"TV{Enter}1B",
       {"\"AUTOEXEC.BAT\" Changed \\", "\"BOOK.DOC\" Changed \\DOCS",
        "Read error in \"DATA.BIN\" \\DOS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario drive;
    MakeDrive(drive);
    ChangeDrive(drive);
    drive.Fail({headless::Service::ReadFile, 1, "DATA.BIN"});
    drive.Keys(std::string(c.keys) + " ");
    RunResult result = drive.Run(SigwardMain);
    const headless::Screen* page = FirstScreenWith(result, "Press space bar for report");
    ASSERT_NE(page, nullptr);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(page->Text(2 + i), c.rows[i]);
    EXPECT_EQ(page->Text(2 + c.rows.size()), "") << page->Dump();
    int autoexec = page->FindRow("AUTOEXEC");
    int book = page->FindRow("BOOK.DOC");
    EXPECT_EQ(page->AttributeOf(autoexec, 14, 9), 0x0C);
    EXPECT_EQ(page->AttributeOf(book, 10, 9), 0x8C);  // the corrupt-file alert
    EXPECT_EQ(page->AttributeOf(book, 0, 10), 0x0F);
    EXPECT_EQ(page->AttributeOf(book, 19, 5), 0x0B);
    const char* counts[4] = {"1", "1", "1", "2"};
    ExpectSummary(result.last, counts);
  }
}

// The report of the example run: one changed file, one missing, one alert.
std::string ExampleReport() {
  return "\"AUTOEXEC.BAT\" Changed \\ \r\n"
         "\"README.TXT\" Unfound \\DOCS \r\n"
         "\"BOOK.DOC\" CHANGED \\DOCS \r\n"
         "\r\n"
         " Results of the Validation process: \r\n"
         " \r\n"
         " Files that were added after the list \"DIR_FILS.LST\" was created could not \r\n"
         " be included in the validation. \r\n"
         " \r\n"
         "NOTE: If one or more directories are missing, there may be more missing files \r\n"
         " \r\n"
         " \r\n"
         "See \"SIGWARD.DOC\" for more information. \r\n"
         " \r\n"
         " 0 Read errors occurred. \r\n"
         " \r\n"
         " 1 Missing file/s. \r\n"
         " \r\n"
         " 0 Missing directories. \r\n"
         " \r\n"
         " 2 File/s that are not exactly the same. \r\n"
         " \r\n"
         " \r\n"
         " \r\n";
}

void MakeExampleDrive(Scenario& drive) {
  drive.WriteFile("AUTOEXEC.BAT", kAutoexec);
  drive.WriteFile("DOCS/BOOK.DOC", kBook);
  drive.WriteFile("VALID1.REF", DirectoryLine("\\") + Record("AUTOEXEC", "BAT", kAutoexec) +
                                    DirectoryLine("\\DOCS") + Record("README", "TXT", kReadMe) +
                                    Record("BOOK", "DOC", kBook));
  ChangeDrive(drive);
  drive.WriteFile("REPORT.TXT", "an older report");
}

TEST(ReportFile, HoldsThePagesAndTheSummaryAndTakesTheChosenNameAtTheEnd) {
  Scenario drive;
  MakeExampleDrive(drive);
  // The run stops at the space-bar prompt: the report is still the probe.
  drive.Keys("V{Enter}51\\REPORT.TXT{Enter}B");
  RunResult stopped = drive.Run(SigwardMain);
  ASSERT_NE(FirstScreenWith(stopped, "Press space bar for report"), nullptr);
  EXPECT_EQ(drive.ReadFile("REPORT.TXT"), "an older report");
  EXPECT_TRUE(drive.Exists("Z1Y2X3W4.TTT"));

  // Esc at the space-bar prompt does not capture the last page again.
  drive.Keys("V{Enter}51\\REPORT.TXT{Enter}B{Esc} k");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& prompt = *FirstScreenWith(result, "Report to a File Setup");
  EXPECT_EQ(prompt.Text(0), " Report to a File Setup  Include path (Esc cancels report file)");
  EXPECT_EQ(prompt.AttributeOf(0, 0, 24), 0x70);
  EXPECT_EQ(prompt.Text(2), "Path\\Filename >");
  EXPECT_EQ(prompt.CursorRow(), 2);
  EXPECT_EQ(prompt.CursorColumn(), 16);
  const headless::Screen* summary = FirstScreenWith(result, "Report file was created");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->Text(18), "Report file was created  PRESS ANY KEY");
  EXPECT_EQ(summary->AttributeOf(18, 0, 24), 0x07);
  EXPECT_EQ(drive.ReadFile("REPORT.TXT"), ExampleReport());
  EXPECT_FALSE(drive.Exists("Z1Y2X3W4.TTT"));
  // The menu keeps the setting for the next run.
  EXPECT_EQ(result.last.Text(13), " 5* Create a report file (no pausing) YES");
}

// A relative report name means the directory current when it was given,
// although the run has changed directories since; a report named like the
// probe file keeps its name.
TEST(ReportFile, RelativeNamesAndTheProbesOwnNameEndWhereTheyWereMeant) {
  struct Case {
    const char* typed;
    const char* host_path;
  } cases[] = {{"LOGS\\R.TXT", "LOGS/R.TXT"}, {"\\Z1Y2X3W4.TTT", "Z1Y2X3W4.TTT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario drive;
    MakeExampleDrive(drive);
    drive.MakeDirectory("LOGS");
    drive.Keys(std::string("V{Enter}51") + c.typed + "{Enter}B k");
    drive.Run(SigwardMain);
    EXPECT_EQ(drive.ReadFile(c.host_path), ExampleReport());
    EXPECT_FALSE(drive.Exists("DOCS/LOGS"));
  }
}

TEST(ReportFile, FullPagesGoToTheReportWithoutAPrompt) {
  for (int count : {20, 45}) {
    SCOPED_TRACE(count);
    Scenario drive;
    std::string reference = DirectoryLine("\\");
    std::string lines;
    for (int i = 0; i < count; ++i) {
      std::string name = "F" + std::to_string(1000 + i);
      reference += Record(name, "TXT", "gone");
      lines += "\"" + name + ".TXT\" Unfound \\ \r\n";
    }
    drive.WriteFile("VALID1.REF", reference);
    drive.MakeDirectory("LOGS");
    drive.Keys("V{Enter}51\\LOGS\\R.TXT{Enter}B k");
    RunResult result = drive.Run(SigwardMain);
    EXPECT_EQ(FirstScreenWith(result, "to continue or"), nullptr);
    // Exactly one full page: the summary's capture takes the blank row 2.
    if (count == 20) lines += " \r\n";
    std::string report = drive.ReadFile("LOGS/R.TXT");
    EXPECT_EQ(report.substr(0, lines.size() + 2), lines + "\r\n");
    EXPECT_EQ(report.substr(lines.size() + 2, 38), " Results of the Validation process: \r\n");
  }
}

TEST(ReportFile, ARowFilledToTheEndIsOneLineAndItsContinuationTheNext) {
  Scenario drive;
  const std::string path = "\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH";
  drive.MakeDirectory("ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH");
  drive.WriteFile("VALID1.REF", DirectoryLine(path) + Record("README", "TXT", kReadMe));
  drive.Keys("V{Enter}51\\R.TXT{Enter}B k");
  drive.Run(SigwardMain);
  std::string line = "\"README.TXT\" Unfound " + path;  // 84 characters
  std::string expected = line.substr(0, 80) + "\r\n" + line.substr(80) + " \r\n\r\n";
  EXPECT_EQ(drive.ReadFile("R.TXT").substr(0, expected.size()), expected);
}

// A result line of exactly 80 characters leaves the row below it blank
// (the writer has wrapped, and the next result begins with a new line), and
// one of 81 or more goes on in a row that may begin with a space: neither
// row is the end of the page's results.
TEST(ReportFile, ResultLinesEndingAtTheLastColumnDoNotEndThePagesCapture) {
  Scenario drive;
  const std::string path = "\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCD";
  const std::string gone = path + "\\ABCDEFGH\\ABCDEF";  // missing on the drive
  drive.MakeDirectory("ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCD");
  drive.WriteFile("VALID1.REF", DirectoryLine(path) + Record("README", "TXT", kReadMe) +
                                    Record("BOOK", "DOC", kBook) + DirectoryLine(gone) +
                                    DirectoryLine("\\") + Record("GONE", "TXT", kData));
  drive.Keys("V{Enter}51\\R.TXT{Enter}B k");
  drive.Run(SigwardMain);
  std::string readme = "\"README.TXT\" Unfound " + path;
  std::string book = "\"BOOK.DOC\" Unfound " + path;
  ASSERT_EQ(readme.size(), 80u);
  ASSERT_EQ(gone.size(), 75u);  // "Path:" and the path fill the row
  std::string expected = readme + "\r\n" + book + " \r\n" + "Path:" + gone + "\r\n" +
                         " Unfound \r\n" + "\"GONE.TXT\" Unfound \\ \r\n" + "\r\n";
  EXPECT_EQ(drive.ReadFile("R.TXT").substr(0, expected.size()), expected);
}

TEST(ReportFile, SetupAsksAgainWithoutABackslashAndEscCancelsTheReport) {
  Scenario drive;
  MakeExampleDrive(drive);
  drive.Keys("V{Enter}51REPORT.TXT{Enter}{Esc}B k");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_EQ(result.bells, 1);
  const headless::Screen& again = result.Before(15);  // after V, Enter, 5, 1 and 11 keys
  EXPECT_EQ(again.Text(2), "Path\\Filename >") << again.Dump();
  // Esc: the run goes on without a report; the menu shows NO afterwards.
  EXPECT_EQ(result.Before(16).Text(0), " Validate ALL Files in Current Drive");
  EXPECT_NE(FirstScreenWith(result, "Press space bar for report"), nullptr);
  EXPECT_EQ(FirstScreenWith(result, "Report file was created"), nullptr);
  EXPECT_EQ(result.last.Text(13), " 5* Create a report file (no pausing) NO");
  EXPECT_EQ(drive.ReadFile("REPORT.TXT"), "an older report");
  EXPECT_FALSE(drive.Exists("Z1Y2X3W4.TTT"));
}

TEST(ReportFile, AnOverlongNameIsRefusedAndACancelledSecondSetupLeavesNoReport) {
  Scenario drive;
  MakeExampleDrive(drive);
  // 110 characters do not fit the report's name with its NUL.
  drive.Keys("V{Enter}51\\" + std::string(109, 'A') + "{Enter}{Esc}{Esc}");
  RunResult refused = drive.Run(SigwardMain);
  EXPECT_EQ(refused.bells, 1);
  EXPECT_EQ(refused.last.Text(13), " 5* Create a report file (no pausing) NO");

  // The probe of the first setup is closed when the second is cancelled.
  drive.Keys("V{Enter}51\\R1.TXT{Enter}x{Esc}B k");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_EQ(FirstScreenWith(result, "Report file was created"), nullptr);
  EXPECT_NE(FirstScreenWith(result, "Results of the Validation"), nullptr);
  EXPECT_FALSE(drive.Exists("R1.TXT"));
  EXPECT_EQ(drive.ReadFile("Z1Y2X3W4.TTT"), "");
}

TEST(ReportFile, AProbeFileThatCannotBeCreatedStopsTheRunBeforeItStarts) {
  Scenario drive;
  MakeExampleDrive(drive);
  drive.Keys("V{Enter}51\\LOGS\\R.TXT{Enter}k");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen* error = FirstScreenWith(result, "Error creating file");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text(5), "Error creating file  PRESS ANY KEY") << error->Dump();
  EXPECT_EQ(error->AttributeOf(5, 0, 20), 0x0C);
  EXPECT_EQ(FirstScreenWith(result, "Results of the Validation"), nullptr);
  EXPECT_EQ(result.last.Text(13), " 5* Create a report file (no pausing) YES");
}

TEST(ReportFile, AFailedWriteLeavesTheOldReportAndTheSummaryDoesNotTouchTheProbe) {
  Scenario drive;
  const std::string path = "\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH";
  drive.MakeDirectory("ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH");
  std::string reference = DirectoryLine(path);
  for (int i = 0; i < 1000; ++i) reference += Record("F" + std::to_string(1000 + i), "TXT", "x");
  drive.WriteFile("VALID1.REF", reference);
  drive.WriteFile("REPORT.TXT", "an older report");
  // A page of 20 lines of 68 bytes: the first write comes after 45 pages,
  // and the disk takes only 100 bytes of it, which are cut off again.
  drive.Fail({headless::Service::WriteFile, 1, "Z1Y2X3W4.TTT", 100});
  drive.Keys("V{Enter}51\\REPORT.TXT{Enter}Bk k");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen* error = FirstScreenWith(result, "Error writing to file");
  ASSERT_NE(error, nullptr);
  const headless::Screen* summary = FirstScreenWith(result, "Missing file/s.");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->Text(12), " 900 Missing file/s.");
  EXPECT_EQ(summary->Text(18), "Report file was not created  PRESS ANY KEY");
  EXPECT_EQ(summary->AttributeOf(18, 0, 27), 0x0C);
  EXPECT_EQ(drive.ReadFile("REPORT.TXT"), "an older report");
  EXPECT_EQ(drive.ReadFile("Z1Y2X3W4.TTT").size(), 0u);
  EXPECT_EQ(result.faults_triggered, 1);
}

TEST(ReportFile, AFailedLastWriteShowsTheSummaryAgainWithoutRenaming) {
  Scenario drive;
  MakeExampleDrive(drive);
  drive.Fail({headless::Service::WriteFile, 1, "Z1Y2X3W4.TTT"});
  drive.Keys("V{Enter}51\\REPORT.TXT{Enter}B k k");
  RunResult result = drive.Run(SigwardMain);
  int error = validation_test::IndexOfScreenWith(result, "Error writing to file");
  ASSERT_GE(error, 0);
  int again = validation_test::IndexOfScreenWith(result, "Report file was not created", error);
  ASSERT_GE(again, 0);
  EXPECT_EQ(result.Before(again).Text(16), " 2 File/s that are not exactly the same.");
  EXPECT_EQ(FirstScreenWith(result, "Report file was created"), nullptr);
  EXPECT_EQ(drive.ReadFile("REPORT.TXT"), "an older report");
  EXPECT_EQ(drive.ReadFile("Z1Y2X3W4.TTT"), "");
}

// A probe file whose close fails may lack what was written to it: the old
// report stays, and the summary says that the report was not made.
TEST(ReportFile, AFailedCloseLeavesTheOldReport) {
  Scenario drive;
  MakeExampleDrive(drive);
  drive.Fail({headless::Service::CloseFile, 1, "Z1Y2X3W4.TTT"});
  drive.Keys("V{Enter}51\\REPORT.TXT{Enter}B k k");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_NE(FirstScreenWith(result, "Error writing to file"), nullptr);
  EXPECT_NE(FirstScreenWith(result, "Report file was not created"), nullptr);
  EXPECT_EQ(FirstScreenWith(result, "Report file was created"), nullptr);
  EXPECT_EQ(drive.ReadFile("REPORT.TXT"), "an older report");
}

TEST(WholeDriveRun, AMissingReferenceFileEndsInTheSummaryOfNothing) {
  Scenario drive;
  MakeDrive(drive);
  drive.Fail({headless::Service::OpenFile, 0, "VALID1.REF"});
  drive.Keys("V{Enter}1Bk k");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& error = result.Before(4);
  EXPECT_EQ(error.Text(3), "Error reading list/reference file, aborted  PRESS ANY KEY")
      << error.Dump();
  const char* zeros[4] = {"0", "0", "0", "0"};
  ExpectSummary(result.Before(6), zeros);
}

TEST(WholeDriveRun, AReadFailureMidwayShowsTheCountsSoFar) {
  Scenario drive;
  std::string reference = DirectoryLine("\\");
  for (int i = 0; i < 800; ++i) reference += Record("F" + std::to_string(1000 + i), "TXT", "x");
  drive.WriteFile("VALID1.REF", reference);
  drive.Fail({headless::Service::ReadFile, 2, "VALID1.REF"});
  // Missing files are counted only, so no page fills up.
  drive.Keys("TV{Enter}1Bk k");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_NE(FirstScreenWith(result, "Error reading list/reference file, aborted"), nullptr);
  // The first window of 30000 bytes holds the directory line (18 bytes)
  // and 666 whole records of 45 bytes.
  const headless::Screen* summary = FirstScreenWith(result, "Missing file/s.");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->Text(12), " 666 Missing file/s.");
}

TEST(WholeDriveRun, ResultPagesPauseWithoutAReport) {
  Scenario drive;
  std::string reference = DirectoryLine("\\");
  for (int i = 0; i < 21; ++i) reference += Record("F" + std::to_string(1000 + i), "TXT", "x");
  drive.WriteFile("VALID1.REF", reference);
  drive.Keys("V{Enter}1BXC{Esc}");
  RunResult result = drive.Run(SigwardMain);
  const headless::Screen& full = result.Before(4);
  EXPECT_EQ(full.Text(21), "\"F1019.TXT\" Unfound \\") << full.Dump();
  EXPECT_EQ(full.Text(23), " Press C to continue or Esc to abort");
  EXPECT_EQ(result.Before(5).Dump(), full.Dump());
  EXPECT_EQ(result.Before(6).Text(2), "\"F1020.TXT\" Unfound \\");
}

}  // namespace
