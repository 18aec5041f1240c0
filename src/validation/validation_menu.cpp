/*
 * Shows the validation menu and turns its keys into runs, a choice of reference file or a flip of
 * the report switch. DrawMenu paints the screen from State, ActOnKey carries out one key, and
 * OpenValidationMenu serves a pending key before it loops over the two. Flipping the switch stays
 * inside that loop, while Esc and the other choices leave through the main loop.
 */
#include "validation/validation_menu.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "picker/reference_picker.h"
#include "shell/program_state.h"
#include "shell/recovery.h"
#include "validation/narrow_runs.h"
#include "validation/whole_drive_run.h"

namespace {

using console::WriteScript;

void DrawMenu() {
  WriteScript(SCREEN_SCRIPT(
      R"~([CLS] [A=2F] " Validate File/s in Current Drive " [NL] [NL] [A=0D] "NOTE: If " [22] "VALIDx.REF" [22] " file does NOT match (" [A=0F] [22] "VALIDx.REF" [22] [A=0C] " Changed" [A=0D] ")," [NL] "this is " [A=0F] "NORMAL" [A=0D] " since it was changing during it's creation" [NL] [NL] [A=0F] " 1" [A=0A] "* Validate all files in current drive" [NL] [NL] [A=0F] " 2" [A=0A] "* Validate all files in a specified directory or directory " [22] "tree" [22] [NL] [NL] [A=0F] " 3" [A=0A] " Validate a single specified file (specify path)" [NL] [NL] [A=0F] " 4" [A=0A] " Select reference file, now " [A=0F] [STAY])~"));
  console::WriteQuotedName(State.ReferenceName);
  WriteScript(SCREEN_SCRIPT(
      R"~([NL] [NL] [A=0F] " 5" [A=0B] "* Create a report file (no pausing) " [A=0F] "NO" [LEFT] [LEFT] [STAY])~"));
  // The two [LEFT] steps put the cursor back on the N, so "YES" overwrites both letters of "NO".
  if (State.ReportToFile) WriteScript(SCREEN_SCRIPT(R"~("YES" [STAY])~"));
  WriteScript(
      SCREEN_SCRIPT(R"~([NL] [NL] [A=0F] " Esc" [A=0A] " aborts" [A=00] " " [LEFT] [STAY])~"));
}

// Ignored leaves the screen as it is and waits for another key.
enum class MenuAction : uint8_t { Ignored, Redraw };

// Keys 1 to 4 end at the main loop, which brings the menu back; key 5
// asks for a redraw.
MenuAction ActOnKey(uint8_t key) {
  switch (key) {
    case '1':
      RunWholeDrive();
      break;
    case '2':
      RunDirectoryTree();
      break;
    case '3':
      RunSingleFile();
      break;
    case '4':
      PickReferenceFile();
      break;
    case '5':
      State.ReportToFile = !State.ReportToFile;
      return MenuAction::Redraw;
    default:
      return MenuAction::Ignored;
  }
  // Reached once the picker returns; runs 2 and 3 never come back to their break.
  ReenterMainLoop();
}

}  // namespace

void OpenValidationMenu() {
  State.InValidateMenu = MenuEntering;
  State.Run.TreeMode = TreeOff;
  if (State.ReferenceName[0] == 0) PickReferenceFile();
  State.InValidateMenu = MenuActive;
  uint8_t pending = State.PendingKey;
  // Cleared before acting, because ActOnKey may not return and a key left here would be acted on
  // again at the next entry. For example, the '2' left by EnterRelativePath restarts run 2 once.
  State.PendingKey = 0;
  // The result can be dropped, since the menu is drawn next in either case.
  if (pending != 0) ActOnKey(pending);
  for (;;) {
    DrawMenu();
    for (;;) {
      // Matched by character whatever the outcome, so that the keypad's
      // digits work like the others.
      console::Key key = console::ReadMenuKey();
      if (key.outcome == console::KeyOutcome::Escape) {
        State.InValidateMenu = MenuOff;
        // The report choice does not outlast the menu.
        State.ReportToFile = false;
        ReenterMainLoop();
      }
      if (ActOnKey(key.character) == MenuAction::Redraw) break;
    }
  }
}
