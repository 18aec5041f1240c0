// The page-full check with its prompt, and the two standby screens.
#include "validation/paging.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "shell/program_state.h"
#include "shell/recovery.h"
#include "validation/report_file.h"

// Row 21 is the limit: with the cursor on row 20 the caller simply goes on, and on row 21 the page
// is taken or the prompt appears.
void CheckPageFull() {
  if (State.CursorRow < 21) return;
  // A creation run still pauses with ReportToFile on, because the switch counts only while a
  // validation is marked.
  if (State.ReportToFile && State.Run.ValidateRun != ValidateOff) {
    // The capture comes first, since ShowStandby clears the rows it reads.
    CapturePage();
    ShowStandby();
    return;
  }
  console::WriteScript(SCREEN_SCRIPT(
      R"~([NL] [NL] [A=0F] " Press" [A=8F] " C" [A=0F] " to continue or" [A=8F] " Esc" [A=0F] " to abort")~"));
  for (;;) {
    console::Key key = console::ReadMenuKey();
    if (key.outcome == console::KeyOutcome::Escape) {
      // With both marks off ShowResults returns at once, so an aborted run gets no summary.
      State.Run.ValidateRun = ValidateOff;
      State.Run.CreateRun = CreateOff;
      ReenterMainLoop();
    }
    if (key.outcome == console::KeyOutcome::Accepted && key.character == 'C') {
      ShowStandby();
      return;
    }
  }
}

void ShowStandby() {
  console::WriteScript(SCREEN_SCRIPT(
      R"~([CLS] [A=03] "Please standby (May take several minutes)...." [A=0E] [NL] [STAY])~"));
}

void ShowShortStandby() {
  console::WriteScript(
      SCREEN_SCRIPT(R"~([CLS] [A=03] "Please standby......" [A=0E] [NL] [STAY])~"));
}
