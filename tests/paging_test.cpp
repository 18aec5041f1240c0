// Result paging and the standby screens: a small run lists numbered result
// lines under the standby line, each followed by the page-full check, and
// runs as a main-menu feature so that Esc at the page prompt can end it at
// the main loop.
#include "validation/paging.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "console/writer.h"
#include "machine/headless/scenario.h"
#include "shell/program_state.h"
#include "shell/sigward.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using headless::Screen;

int result_lines = 0;
bool short_standby = false;
bool run_ended = false;

void ListResults() {
  State.Run.CreateRun = CreateRunning;
  if (short_standby)
    ShowShortStandby();
  else
    ShowStandby();
  for (int line = 1; line <= result_lines; ++line) {
    char text[16] = "Result ";
    text[7] = static_cast<char>('0' + line / 10);
    text[8] = static_cast<char>('0' + line % 10);
    console::WriteScript(SCREEN_SCRIPT(R"~([NL] [STAY])~"));
    console::WriteString(text);
    CheckPageFull();
  }
  run_ended = true;
  console::WriteScript(SCREEN_SCRIPT(R"~([NL] "End of the run" [STAY])~"));
  console::ReadKey();
}

RunResult ListThenKeys(int lines, const std::string& keys) {
  result_lines = lines;
  run_ended = false;
  Scenario drive;
  drive.Keys(keys);
  return drive.Run(+[] { SigwardMainWith(ListResults); });
}

const char kPrompt[] = " Press C to continue or Esc to abort";

TEST(PageFull, TwentyResultsFillThePageAndThePromptStandsOnRow23) {
  RunResult result = ListThenKeys(21, "XC");
  ASSERT_EQ(result.screens.size(), 3u);  // X, C and the key after the run
  const Screen& page = result.screens[0];
  EXPECT_EQ(page.Text(0), "Please standby (May take several minutes)....");
  EXPECT_EQ(page.AttributeOf(0, 0, 45), 0x03);
  for (int line = 1; line <= 20; ++line) {
    EXPECT_EQ(page.Text(line + 1),
              "Result " + std::string(line < 10 ? "0" : "") + std::to_string(line));
    EXPECT_EQ(page.Attribute(line + 1, 0), 0x0E);
  }
  EXPECT_EQ(page.Text(22), "");
  EXPECT_EQ(page.Text(23), kPrompt);
  EXPECT_EQ(page.AttributeOf(23, 0, 6), 0x0F);
  EXPECT_EQ(page.AttributeOf(23, 6, 2), 0x8F);  // " C" blinks
  EXPECT_EQ(page.AttributeOf(23, 8, 15), 0x0F);
  EXPECT_EQ(page.AttributeOf(23, 23, 4), 0x8F);  // " Esc"
  EXPECT_EQ(page.AttributeOf(23, 27, 9), 0x0F);
  EXPECT_FALSE(page.CursorVisible());
  // X does nothing; C starts an empty page under the standby line.
  EXPECT_EQ(result.screens[1].Dump(), page.Dump());
  const Screen& next = result.screens[2];
  EXPECT_EQ(next.Text(0), "Please standby (May take several minutes)....");
  EXPECT_EQ(next.Text(1), "");
  EXPECT_EQ(next.Text(2), "Result 21");
  EXPECT_EQ(next.Text(3), "End of the run");
  EXPECT_EQ(next.FindRow("Press"), -1);
}

TEST(PageFull, EscEndsTheRunAtTheMainLoop) {
  RunResult result = ListThenKeys(21, "{Esc}");
  ASSERT_EQ(result.screens.size(), 2u);
  EXPECT_EQ(result.screens[0].Text(23), kPrompt);
  EXPECT_FALSE(run_ended);
  EXPECT_EQ(result.screens[1].FindRow("SIGNATUREWARDEN V2.3"), 1);  // the main menu
  EXPECT_EQ(State.Run.CreateRun, CreateOff);
  EXPECT_EQ(State.Run.ValidateRun, ValidateOff);
}

TEST(PageFull, NineteenResultsLeaveThePageOpen) {
  RunResult result = ListThenKeys(19, "x");
  ASSERT_GE(result.screens.size(), 1u);
  const Screen& page = result.screens[0];
  EXPECT_EQ(page.Text(20), "Result 19");
  EXPECT_EQ(page.Text(21), "End of the run");
  EXPECT_EQ(page.FindRow("Press"), -1);
  EXPECT_TRUE(run_ended);
}

TEST(PageFull, ACreationGetsThePromptEvenWithReportToFileOn) {
  result_lines = 20;
  Scenario drive;
  drive.Keys("C");
  RunResult result = drive.Run(+[] {
    SigwardMainWith(+[] {
      State.ReportToFile = true;  // left on from the validation menu
      ListResults();
    });
  });
  ASSERT_GE(result.screens.size(), 1u);
  EXPECT_EQ(result.screens[0].Text(23), kPrompt);
}

TEST(Standby, TheShortStandbyLine) {
  short_standby = true;
  RunResult result = ListThenKeys(1, "x");
  short_standby = false;
  const Screen& page = result.screens.at(0);
  EXPECT_EQ(page.Text(0), "Please standby......");
  EXPECT_EQ(page.AttributeOf(0, 0, 20), 0x03);
  EXPECT_EQ(page.Text(1), "");
  EXPECT_EQ(page.Text(2), "Result 01");
  EXPECT_EQ(page.AttributeOf(2, 0, 9), 0x0E);
}

}  // namespace
