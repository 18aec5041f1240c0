#include "validation/results_summary.h"

#include "console/decimal.h"
#include "console/keyboard.h"
#include "console/writer.h"
#include "shell/program_state.h"
#include "validation/report_file.h"

namespace {

using console::WriteScript;

void WriteCounts() {
  WriteScript(SCREEN_SCRIPT(
      R"~([A=0F] "NOTE: If one or more directories are missing, there may be more missing files" [NL] "      than reported." [A=03] [NL] [NL] "See " [22] "SIGWARD.DOC" [22] " for more information." [NL] [NL] " " [A=0A] [STAY])~"));
  console::WriteDecimal16(State.Run.ReadErrorCount);
  WriteScript(SCREEN_SCRIPT(R"~(" Read errors occurred." [NL] [NL] " " [STAY])~"));
  console::WriteDecimal16(State.Run.MissingFileCount);
  WriteScript(SCREEN_SCRIPT(R"~(" Missing file/s." [NL] [NL] " " [STAY])~"));
  console::WriteDecimal16(State.Run.MissingDirCount);
  WriteScript(SCREEN_SCRIPT(R"~(" Missing directories." [NL] [NL] " " [STAY])~"));
  console::WriteDecimal16(State.Run.ChangedCount);
  WriteScript(
      SCREEN_SCRIPT(R"~(" File/s that are not exactly the same." [NL] [NL] [A=07] [STAY])~"));
}

}  // namespace

void AwaitReportKey() {
  for (;;) {
    // From the text cursor: a script before may have parked the hardware
    // cursor below the screen, and the new lines start from it.
    console::PlaceCursor(State.CursorRow, State.CursorColumn);
    WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0F] "<<<<< Press space bar for report >>>>>")~"));
    for (;;) {
      console::Key key = console::ReadMenuKey();
      if (key.outcome == console::KeyOutcome::Escape) break;
      if (key.outcome == console::KeyOutcome::Accepted && key.character == ' ') return;
    }
  }
}

void ShowResults() {
  if (State.Run.ValidateRun != ValidateOff) {
    // The last page goes into the report. A report whose write failed has
    // been closed: it is neither captured into nor finished, and the
    // summary says that it was not made.
    bool report = ReportInProgress();
    bool report_failed = State.Run.ReportStarted && !report;
    if (report) CapturePage();
    AwaitReportKey();
    WriteScript(SCREEN_SCRIPT(
        R"~([CLS] [A=71] " Results of the Validation process: " [NL] [NL] [A=0E] " Files that were added after the list " [22] "DIR_FILS.LST" [22] " was created could not" [NL] " be included in the validation." [NL] [NL] [STAY])~"));
    WriteCounts();
    if (ReportInProgress()) FinishReport();
    if (report_failed)
      WriteScript(SCREEN_SCRIPT(R"~([A=0C] "Report file was not created " [A=07] [STAY])~"));
  } else if (State.Run.CreateRun == CreateRunning) {
    AwaitReportKey();
    WriteScript(SCREEN_SCRIPT(
        R"~([CLS] [A=71] " Results of creating " [22] "VALIDx.REF" [22] " Validation Reference File: " [NL] [NL] [A=0E] " Files that were added after the list " [22] "DIR_FILS.LST" [22] " was created could not" [NL] " be included in the reference file." [NL] [NL] [STAY])~"));
    WriteCounts();
  } else {
    return;
  }
  console::PressAnyKey();
}
