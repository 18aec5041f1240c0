// Run 2: the files of one directory, or of a directory tree ("\*"), with
// the reference file's paths optionally mapped onto another place.
#include <cstring>

#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/line_reader.h"
#include "listing/listing_walk.h"
#include "shell/program_state.h"
#include "shell/prompts.h"
#include "shell/recovery.h"
#include "validation/narrow_runs.h"
#include "validation/paging.h"
#include "validation/path_matching.h"
#include "validation/report_file.h"
#include "validation/whole_drive_run.h"

namespace {

using console::WriteScript;

bool IsDirectoryLine() { return State.LineBuffer[1] == 'i'; }

// Steps 1 to 9: the settings, the first screen, the path and the question
// whether the reference file writes it the same way.
void SetUpDirectoryRun() {
  for (;;) {
    // A new start after a refused path is not yet a run.
    State.Run.ValidateRun = ValidateOff;
    State.Run.RelativeMode = false;
    SetUpReport();
    State.Run.TreeMode = TreeOneDir;
    State.IgnoreMissing = false;
    WriteScript(SCREEN_SCRIPT(
        R"~([CLS] [A=2F] " Validate ALL Files in a Specified Directory or Directory " [22] "Tree" [22] " (\*) " [NL] [NL] [A=0F] " B" [A=0A] "egin" [A=03] " (You will be asked for path)" [NL] [NL] [A=0F] " Esc" [A=0A] " aborts")~"));
    console::Key key = console::ReadMenuKey();
    if (key.outcome == console::KeyOutcome::Escape) ReenterMainLoop();
    if (key.character != 'B') continue;
    OpenList(State.ReferenceName);
    State.Run.ValidateRun = ValidatePath;
    PathPrompt();
    if (NormalizePath()) break;
    CloseList();
  }
  WriteScript(SCREEN_SCRIPT(
      R"~([NL] [A=0E] "Press Enter if the path is the same as in " [22] "VALIDx.REF" [22] [STAY])~"));
  console::Key key = console::ReadMenuKey();
  if (key.outcome != console::KeyOutcome::Accepted || key.character != 0x0D) EnterRelativePath();
}

// The record loop; returns when the run's part of the reference file is
// over (or the file is).
void WalkTree() {
  bool have_line = false;
  for (;;) {
    if (!have_line && !NextRecordLine()) return;
    have_line = false;
    bool directory_line = IsDirectoryLine();
    if (State.Run.DirRunState == DirSeeking) {
      if (!directory_line || !MatchDirectoryLine()) continue;
    } else if (directory_line && !(State.Run.TreeMode == TreeAll && MatchDirectoryLine())) {
      return;
    }
    switch (ClassifyLine()) {
      case LineResult::Skip:
        if (State.Run.DirRunState == DirSeeking) {
          State.Run.DirRunState = DirMissing;
          return;
        }
        // A missing directory below the path: its records are passed over
        // uncounted, and the next directory line is taken as usual.
        if (directory_line) {
          SkipToNextDirectory();
          have_line = true;
        }
        break;
      case LineResult::DirectoryEntered:
        State.Run.DirRunState = DirInside;
        break;
      case LineResult::FileSigned:
        CompareAndList(true);
        break;
    }
  }
}

}  // namespace

void EnterRelativePath() {
  memcpy(State.TreePrefix, State.InputLine, sizeof State.TreePrefix);
  TreeModeState first_tree_mode = State.Run.TreeMode;
  State.Run.RelativeMode = true;
  State.Run.TreeMode = TreeOneDir;
  WriteScript(SCREEN_SCRIPT(
      R"~([NL] [UP] "Enter relative path in " [22] "VALIDx.REF" [22] " with leading " [A=0F] [22] "\" [22] "   " [STAY])~"));
  PathEntry();
  if (!NormalizePath()) {
    State.PendingKey = '2';
    ReenterMainLoop();
  }
  if (State.Run.TreeMode != first_tree_mode) {
    console::Beep();
    WriteScript(SCREEN_SCRIPT(R"~([NL] " " [22] "\*" [22] " " [A=0C] "missing " [STAY])~"));
    console::PressAnyKey();
    State.PendingKey = '2';
    ReenterMainLoop();
  }
}

void RunDirectoryTree() {
  SetUpDirectoryRun();
  ShowShortStandby();
  FillWindow();
  WalkTree();
  switch (State.Run.DirRunState) {
    case DirInside:
      ReenterMainLoop();
    case DirMissing:
      State.Run.ValidateRun = ValidateOff;
      WriteScript(SCREEN_SCRIPT(R"~([NL] [STAY])~"));
      break;
    case DirSeeking:
      State.Run.ValidateRun = ValidateOff;
      WriteScript(SCREEN_SCRIPT(R"~([NL] [STAY])~"));
      WriteScript(SCREEN_SCRIPT(R"~([A=0B] "Path:" [STAY])~"));
      console::WriteString(reinterpret_cast<const char*>(State.InputLine));
      WriteScript(SCREEN_SCRIPT(R"~([NL] [A=0E] "you specified, unfound in " [A=0F] [STAY])~"));
      console::WriteQuotedName(State.ReferenceName);
      WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [STAY])~"));
      break;
  }
  console::PressAnyKey();
  ReenterMainLoop();
}
