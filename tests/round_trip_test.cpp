// A new user's three steps on a generated drive: list it with DIRSNAP,
// create a reference file from the listing, validate the whole drive. An
// untouched drive validates without a finding; a file whose contents change
// while its date and time stay gives the blinking alert, one changed the
// ordinary way the plain marker.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/headless/scenario.h"
#include "machine/machine.h"
#include "programs/dirsnap_host_report.h"
#include "shell/sigward.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using headless::Screen;

// Nested folders with a few thousand files of mixed sizes and stamps.
void MakeDrive(Scenario& drive) {
  std::mt19937 random(1996);
  int files = 0;
  for (int top = 0; top < 12; ++top) {
    for (int middle = 0; middle < 5; ++middle) {
      std::string folder = "T" + std::to_string(top) + "/M" + std::to_string(middle);
      for (int n = 0; n < 50; ++n, ++files) {
        std::string path = folder + "/F" + std::to_string(n) + ".DAT";
        std::string bytes(random() % 3000, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        drive.WriteFile(path, bytes);
        drive.SetStamp(path, 1990 + files % 30, 1 + files % 12, 1 + files % 28, files % 24,
                       files % 60, 0);
      }
    }
  }
  ASSERT_EQ(files, 3000);
}

void List(Scenario& drive) {
  RunResult result = drive.Run(+[] { machine::Exit(dirsnap_host::ListWithHostReport()); });
  ASSERT_TRUE(result.exited);
  ASSERT_EQ(result.exit_code, 0);
}

void Create(Scenario& drive) {
  drive.Keys("CB1{Enter} k");  // Create, Begin, VALID1, the summary's two keys
  drive.Run(SigwardMain);
  ASSERT_TRUE(drive.Exists("VALID1.REF"));
}

// The whole-drive run against VALID1.REF; the screen that shows its results
// (at the space-bar prompt) and the summary's.
struct Validation {
  Screen results;
  Screen summary;
};

Validation ValidateWholeDrive(Scenario& drive) {
  // A new program run: the picker opens first, Enter takes VALID1.REF.
  drive.Keys("V{Enter}1B k{Esc}");
  Validation validation;
  RunResult result = drive.Run(SigwardMain);
  for (const Screen& screen : result.screens) {
    if (screen.FindRow("<<<<< Press space bar for report >>>>>") >= 0) validation.results = screen;
    if (screen.FindRow(" Results of the Validation process:") == 0) validation.summary = screen;
  }
  return validation;
}

TEST(RoundTrip, AnUntouchedDriveValidatesWithoutAFinding) {
  Scenario drive;
  MakeDrive(drive);
  List(drive);
  Create(drive);
  Validation validation = ValidateWholeDrive(drive);
  ASSERT_EQ(validation.summary.FindRow(" Results of the Validation process:"), 0)
      << validation.summary.Dump();
  EXPECT_EQ(validation.summary.Text(10), " 0 Read errors occurred.");
  EXPECT_EQ(validation.summary.Text(12), " 0 Missing file/s.");
  EXPECT_EQ(validation.summary.Text(14), " 0 Missing directories.");
  EXPECT_EQ(validation.summary.Text(16), " 0 File/s that are not exactly the same.");
  EXPECT_EQ(validation.results.Text(2), "") << validation.results.Dump();
}

TEST(RoundTrip, ContentsChangedUnderTheSameStampGiveTheAlert) {
  Scenario drive;
  MakeDrive(drive);
  drive.WriteFile("T3/M2/F7.DAT", "before");
  drive.SetStamp("T3/M2/F7.DAT", 1994, 5, 31, 0, 15, 40);  // midnight: " 0:15a"
  drive.WriteFile("T9/M0/F1.DAT", "before");
  drive.SetStamp("T9/M0/F1.DAT", 2000, 1, 1, 12, 30, 0);
  List(drive);
  Create(drive);
  drive.WriteFile("T3/M2/F7.DAT", "after!");
  drive.SetStamp("T3/M2/F7.DAT", 1994, 5, 31, 0, 15, 40);  // the stamp put back
  drive.WriteFile("T9/M0/F1.DAT", "after!");
  drive.SetStamp("T9/M0/F1.DAT", 2000, 1, 2, 12, 30, 0);  // saved a day later
  Validation validation = ValidateWholeDrive(drive);
  const Screen& results = validation.results;
  ASSERT_EQ(results.Text(2), "\"F7.DAT\" Changed \\T3\\M2") << results.Dump();
  EXPECT_EQ(results.AttributeOf(2, 8, 9), 0x8C);
  ASSERT_EQ(results.Text(3), "\"F1.DAT\" Changed \\T9\\M0");
  EXPECT_EQ(results.AttributeOf(3, 8, 9), 0x0C);
  EXPECT_EQ(validation.summary.Text(16), " 2 File/s that are not exactly the same.");
}

}  // namespace
