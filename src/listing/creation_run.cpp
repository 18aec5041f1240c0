// The creation run: the Create menu, the listing opened, the reference file
// named and created, and every line of the listing walked: directory lines
// copied, signed file lines turned into records, everything else left out.
#include "listing/creation_run.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/line_reader.h"
#include "listing/listing_walk.h"
#include "listing/reference_writer.h"
#include "picker/reference_picker.h"
#include "shell/program_state.h"
#include "validation/paging.h"

namespace {

constexpr char kListingName[] = "DIR_FILS.LST";

// The Create menu until B; false when it is left with Esc.
bool ServeCreateMenu() {
  for (;;) {
    State.Run.CreateRun = CreateMenu;
    State.IgnoreMissing = false;  // a creation reports every missing entry
    console::WriteScript(SCREEN_SCRIPT(
        R"~([CLS] [A=30] " Create a New Reference File (" [22] "VALIDx.REF" [22] ") " [NL] [NL] [A=0E] " NOTE: " [22] "DIR_FILS.LST" [22] " Must be present in current cirectory" [A=0F] [NL] [NL] " B" [A=0A] "egin creating" [NL] [NL] [A=0F] " D" [A=0A] "isplay all " [22] "VALIDx.REF" [22] " files in current directory" [NL] [NL] [A=0F] " Esc" [A=0A] " aborts" [A=00] " " [LEFT] [STAY])~"));
    for (;;) {
      console::Key key = console::ReadMenuKey();
      if (key.outcome == console::KeyOutcome::Escape) return false;
      if (key.outcome != console::KeyOutcome::Accepted) continue;
      if (key.character == 'B') return true;
      if (key.character == 'D') {
        PickReferenceFile();
        break;
      }
    }
  }
}

}  // namespace

void RunCreation() {
  if (!ServeCreateMenu()) return;
  if (!OpenList(kListingName)) {
    console::Beep();
    console::WriteScript(SCREEN_SCRIPT(
        R"~([NL] [NL] [A=0C] [22] "DIR_FILS.LST" [22] " unfound in current directory " [STAY])~"));
    console::PressAnyKey();
    return;
  }
  PromptReferenceName();
  State.StampPending = true;
  State.Run.CreateRun = CreateRunning;
  ShowStandby();
  FillWindow();
  while (NextTextLine()) {
    switch (ClassifyLine()) {
      case LineResult::Skip:
        break;
      case LineResult::DirectoryEntered:
        AppendLine();
        break;
      case LineResult::FileSigned:
        MakeRecord();
        AppendLine();
        break;
    }
  }
  FinishOutput();
}
