// Faults of real disks during the runs, injected: a read error in the middle
// of a file, a file or a directory that is gone when its turn comes, no free
// file handle, a drive that is not ready, a full disk and a rename that
// fails at the end of a report. Each shows what happened, every handle is
// closed at the end, and nothing that was on the drive before the run is
// lost: the reference file, the old report and the signed files stay as
// they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "shell/sigward.h"
#include "validation_fixture.h"

namespace {

using headless::Fault;
using headless::RunResult;
using headless::Scenario;
using headless::Service;
using validation_test::DirectoryLine;
using validation_test::FirstScreenWith;
using validation_test::Record;

const std::string kBig(70000, 'g');  // two reads of 64 KB blocks at most

struct Drive {
  Scenario drive;
  std::string reference = DirectoryLine("\\") + Record("A", "TXT", "abc") +
                          Record("BIG", "DAT", kBig) + DirectoryLine("\\DOS") +
                          Record("B", "COM", "bbb");
  Drive() {
    drive.WriteFile("A.TXT", "abc");
    drive.WriteFile("BIG.DAT", kBig);
    drive.WriteFile("DOS/B.COM", "bbb");
    drive.WriteFile("VALID1.REF", reference);
    drive.WriteFile("REPORT.TXT", "an older report");
  }
  void ExpectNothingLost() const {
    EXPECT_EQ(drive.ReadFile("A.TXT"), "abc");
    EXPECT_EQ(drive.ReadFile("BIG.DAT"), kBig);
    EXPECT_EQ(drive.ReadFile("DOS/B.COM"), "bbb");
    EXPECT_EQ(drive.ReadFile("VALID1.REF"), reference);
    EXPECT_EQ(drive.ReadFile("REPORT.TXT"), "an older report");
  }
};

TEST(Faults, EachFaultIsShownAndNothingOnTheDriveIsLost) {
  struct Case {
    const char* what;
    std::vector<Fault> faults;
    std::string keys;
    std::vector<std::string> shown;  // texts on the screens, in this order
  } cases[] = {
      {"a read error in the middle of a file",
       {{Service::ReadFile, 2, "BIG.DAT"}},
       "V{Enter}1B",
       {"Read error in \"BIG.DAT\" \\", " 1 Read errors occurred."}},
      {"a file gone when its turn comes, or no free handle for it",
       {{Service::OpenFile, 0, "B.COM"}},
       "V{Enter}1B",
       {"\"B.COM\" Unfound \\DOS", " 1 Missing file/s."}},
      {"a directory gone when its turn comes",
       {{Service::ChangeDirectory, 0, "DOS"}},
       "V{Enter}1B",
       {"Path:\\DOS Unfound", " 1 Missing directories."}},
      {"the reference file gone, or no free handle for it",
       {{Service::OpenFile, 0, "VALID1.REF"}},
       "V{Enter}1B",
       {"Error reading list/reference file, aborted", " 0 Missing file/s."}},
      {"a read error in the middle of the reference file",
       {{Service::ReadFile, 1, "VALID1.REF"}},
       "V{Enter}1B",
       {"Error reading list/reference file, aborted", " 0 Missing file/s."}},
      {"the listing gone while creating",
       {{Service::OpenFile, 0, "DIR_FILS.LST"}},
       "CB",
       {"\"DIR_FILS.LST\" unfound in current directory"}},
      {"a drive that is not ready",
       {{Service::OpenFile, 0, ""},
        {Service::FindFirst, 0, ""},
        {Service::ChangeDirectory, 0, ""},
        {Service::CreateFile, 0, ""}},
       "V",
       {"There are no \"VALIDx.REF\" files in current directory"}},
      {"a full disk for the report's first write",
       {{Service::WriteFile, 1, "Z1Y2X3W4.TTT", 10}},
       "V{Enter}51\\REPORT.TXT{Enter}B",
       {"Error writing to file", "Report file was not created"}},
      {"no free handle for the report",
       {{Service::CreateFile, 1, "Z1Y2X3W4.TTT"}},
       "V{Enter}51\\REPORT.TXT{Enter}",
       {"Error creating file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drive d;
    for (const Fault& fault : c.faults) d.drive.Fail(fault);
    d.drive.Keys(c.keys + std::string(6, ' ') + "{Esc}{Esc}X");
    RunResult result = d.drive.Run(SigwardMain);
    EXPECT_TRUE(result.exited) << result.last.Dump();
    EXPECT_EQ(result.open_handles, 0);
    EXPECT_GE(result.faults_triggered, 1);
    size_t from = 0;
    for (const std::string& text : c.shown) {
      int at = validation_test::IndexOfScreenWith(result, text, from);
      ASSERT_GE(at, 0) << text << "\n" << result.last.Dump();
      from = static_cast<size_t>(at);
    }
    d.ExpectNothingLost();
  }
}

// The probe file cannot take the report's name at the end (the old report
// was deleted by then, as the user chose): the summary says the report was
// not created, and the report is kept under the probe's name.
TEST(Faults, ARenameThatFailsAtTheEndKeepsTheReportUnderTheProbesName) {
  Drive d;
  d.drive.Fail({Service::RenameFile, 1, "Z1Y2X3W4.TTT"});
  d.drive.Keys("V{Enter}51\\NEW.TXT{Enter}B {Esc}{Esc}X");
  RunResult result = d.drive.Run(SigwardMain);
  EXPECT_EQ(result.faults_triggered, 1);
  const headless::Screen* summary = FirstScreenWith(result, "Report file was not created");
  ASSERT_NE(summary, nullptr) << result.last.Dump();
  EXPECT_EQ(FirstScreenWith(result, "Report file was created"), nullptr);
  EXPECT_FALSE(d.drive.Exists("NEW.TXT"));
  std::string report = d.drive.ReadFile("Z1Y2X3W4.TTT");
  EXPECT_NE(report.find("Results of the Validation process"), std::string::npos) << report;
  EXPECT_EQ(result.open_handles, 0);
  d.ExpectNothingLost();
}

}  // namespace
