// The validation menu: its screen, its keys, the picker on the way in, and
// the report-file setting.
#include <gtest/gtest.h>

#include <string>

#include "machine/headless/scenario.h"
#include "shell/sigward.h"
#include "validation_fixture.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using validation_test::DirectoryLine;
using validation_test::FirstScreenWith;

const char kMenuTitle[] = " Validate File/s in Current Drive";

// The picker's message waits for a key, and k dismisses it. FirstScreenWith searches only the
// screens at key waits, so the final screen is checked separately.
TEST(ValidationMenu, WithoutAnyReferenceFileThePickersMessageLeadsToTheMainMenu) {
  Scenario drive;
  drive.Keys("Vk");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_EQ(result.Before(1).Text(12),
            "            There are no \"VALIDx.REF\" files in current directory");
  EXPECT_EQ(FirstScreenWith(result, kMenuTitle), nullptr);
  EXPECT_EQ(result.last.FindRow("SIGNATUREWARDEN"), 1);
}

TEST(ValidationMenu, ShowsTheReferenceFileAndTogglesTheReportSetting) {
  Scenario drive;
  drive.WriteFile("VALID1.REF", DirectoryLine("\\"));
  // Enter in the picker; unlisted keys; 5 twice, then the keypad's 5; Esc;
  // a second visit needs no picker.
  drive.Keys("V{Enter}x9{F1}55{35:4C}{Esc}V");
  RunResult result = drive.Run(SigwardMain);
  // Before(n) is the screen on which key n, counted from 0, was awaited. V is 0 and the picker's
  // Enter is 1, so 2 is the menu before x.
  const headless::Screen& menu = result.Before(2);
  const char* rows[] = {
      " Validate File/s in Current Drive",
      "",
      "NOTE: If \"VALIDx.REF\" file does NOT match (\"VALIDx.REF\" Changed),",
      "this is NORMAL since it was changing during it's creation",
      "",
      " 1* Validate all files in current drive",
      "",
      " 2* Validate all files in a specified directory or directory \"tree\"",
      "",
      " 3 Validate a single specified file (specify path)",
      "",
      " 4 Select reference file, now \"VALID1.REF\"",
      "",
      " 5* Create a report file (no pausing) NO",
      "",
      " Esc aborts",
  };
  // The bound repeats the number of entries in rows, so both must change together.
  for (int row = 0; row < 16; ++row) EXPECT_EQ(menu.Text(row), rows[row]) << row;
  // The title has 33 characters; its colour runs one cell further, over a blank that Text leaves
  // out.
  EXPECT_EQ(menu.AttributeOf(0, 0, 34), 0x2F);
  // Columns 43 to 54 hold the second quoted file name, and the eight cells after it hold the word
  // Changed with its leading blank.
  EXPECT_EQ(menu.AttributeOf(2, 43, 12), 0x0F);
  EXPECT_EQ(menu.AttributeOf(2, 55, 8), 0x0C);
  EXPECT_EQ(menu.AttributeOf(11, 30, 12), 0x0F);
  EXPECT_EQ(menu.AttributeOf(13, 38, 2), 0x0F);
  // Black on black in the cell under the cursor: a text-mode cursor takes its cell's foreground
  // colour, so it does not show.
  EXPECT_EQ(menu.Attribute(15, 11), 0x00);
  EXPECT_EQ(menu.CursorRow(), 15);
  EXPECT_EQ(menu.CursorColumn(), 11);
  // x, 9 and F1 must each leave the whole screen as it was, colours included.
  EXPECT_EQ(result.Before(3).Dump(), menu.Dump());
  EXPECT_EQ(result.Before(4).Dump(), menu.Dump());
  EXPECT_EQ(result.Before(5).Dump(), menu.Dump());
  EXPECT_EQ(result.Before(6).Text(13), " 5* Create a report file (no pausing) YES");
  EXPECT_EQ(result.Before(7).Text(13), " 5* Create a report file (no pausing) NO");
  // The keypad's 5 has the same character, 35h, but scan code 4Ch, so the menu must go by the
  // character.
  EXPECT_EQ(result.Before(8).Text(13), " 5* Create a report file (no pausing) YES");
  EXPECT_EQ(result.Before(9).FindRow("SIGNATUREWARDEN"), 1);
  // Esc switched the report off; the name is kept.
  EXPECT_EQ(result.last.Text(13), " 5* Create a report file (no pausing) NO");
  // The last V is followed by no Enter, so finding the menu here proves that the picker was
  // skipped.
  EXPECT_EQ(result.last.Text(11), " 4 Select reference file, now \"VALID1.REF\"");
}

// The first Enter takes VALID1.REF; after key 4, one Down reaches VALID2.REF. Screen 5 is the menu
// awaiting the second 4, by which time the new name must show.
TEST(ValidationMenu, KeyFourChoosesAnotherReferenceFile) {
  Scenario drive;
  drive.WriteFile("VALID1.REF", DirectoryLine("\\"));
  drive.WriteFile("VALID2.REF", DirectoryLine("\\"));
  drive.Keys("V{Enter}4{Down}{Enter}4{Esc}");
  RunResult result = drive.Run(SigwardMain);
  EXPECT_EQ(result.Before(2).Text(11), " 4 Select reference file, now \"VALID1.REF\"");
  EXPECT_EQ(result.Before(5).Text(11), " 4 Select reference file, now \"VALID2.REF\"");
  // Esc in the picker called by key 4 goes back to the menu.
  EXPECT_EQ(result.last.Text(0), kMenuTitle);
}

}  // namespace
