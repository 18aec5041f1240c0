// Run 3: one file, given by its directory and, once that directory has
// been found and entered, its name.
#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/line_reader.h"
#include "listing/listing_walk.h"
#include "shell/program_state.h"
#include "shell/prompts.h"
#include "shell/recovery.h"
#include "validation/narrow_runs.h"
#include "validation/path_matching.h"
#include "validation/whole_drive_run.h"

namespace {

using console::WriteScript;

// The record loop; returns when the file's part of the reference file is
// over (or the file is).
void SeekFile() {
  // FileRunState goes from FileSeekingPath to FileSeekingName to FileFound, or to FilePathMissing
  // when the matched directory is skipped. RunSingleFile chooses its message by the state left
  // here.
  for (;;) {
    if (!NextRecordLine()) return;
    bool directory_line = State.LineBuffer[1] == 'i';
    switch (State.Run.FileRunState) {
      case FileSeekingPath:
        // Everything before the wanted directory is passed over here without reaching
        // ClassifyLine.
        if (!directory_line || !MatchDirectoryLine()) continue;
        break;
      case FileSeekingName:
        // The next directory line ends this directory's records. The state stays FileSeekingName,
        // which RunSingleFile reports as path found but file name unfound.
        if (directory_line) return;
        if (!MatchFileLine()) continue;
        // Set before ClassifyLine, so a matched record counts as found even when it is then
        // skipped, and the following record line ends the walk.
        State.Run.FileRunState = FileFound;
        break;
      case FileFound:
      case FilePathMissing:
        return;
    }
    switch (ClassifyLine()) {
      case LineResult::Skip:
        // In this state only the matched directory line gets this far, so the skip concerns the
        // directory itself and there is no name to ask for.
        if (State.Run.FileRunState == FileSeekingPath) {
          State.Run.FileRunState = FilePathMissing;
          return;
        }
        break;
      case LineResult::DirectoryEntered:
        State.Run.FileRunState = FileSeekingName;
        // The name takes the path's place in InputLine, which is possible only now that the
        // directory has been matched and entered.
        console::FileNamePrompt();
        // Called for the upper-casing, as MatchFileLine compares byte for byte. The result is
        // ignored.
        NormalizePath();
        break;
      case LineResult::FileSigned:
        CompareAndList(false);
        break;
    }
  }
}

// Qualifies the FileFound state: a matched record may still have been counted as unreadable,
// missing or changed, and then the line saying the file is the same must not appear.
bool NothingFound() {
  const RunState& run = State.Run;
  return run.ReadErrorCount == 0 && run.MissingFileCount == 0 && run.MissingDirCount == 0 &&
         run.ChangedCount == 0;
}

}  // namespace

void RunSingleFile() {
  // A key other than B or Esc draws the screen again.
  for (;;) {
    State.IgnoreMissing = false;
    WriteScript(SCREEN_SCRIPT(
        R"~([CLS] [A=2F] " Validate One File in a Specified Path " [NL] [NL] [A=0F] " B" [A=0A] "egin" [A=03] " (You will be asked for path and filename)" [NL] [NL] [A=0F] " Esc" [A=0A] " aborts")~"));
    console::Key key = console::ReadMenuKey();
    if (key.outcome == console::KeyOutcome::Escape) ReenterMainLoop();
    if (key.character == 'B') break;
  }
  OpenList(State.ReferenceName);
  State.Run.ValidateRun = ValidatePath;
  PathPrompt();
  // After a refused "*" the path still holds it and matches no directory
  // line, so the run ends with the path's unfound message.
  NormalizePath();
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [STAY])~"));
  FillWindow();
  SeekFile();
  // Cleared before the verdict, so that ShowResults has no marked validation to summarise.
  State.Run.ValidateRun = ValidateOff;
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0E] [STAY])~"));
  switch (State.Run.FileRunState) {
    case FileFound:
      if (NothingFound())
        WriteScript(
            SCREEN_SCRIPT(R"~([A=0F] "  >>>>> File is exactly the same <<<<<" [NL] [NL] [STAY])~"));
      break;
    // No name has been asked for in this state, so InputLine still holds the path.
    case FileSeekingPath:
      WriteScript(SCREEN_SCRIPT(R"~([A=0B] "Path:" [STAY])~"));
      console::WriteString(reinterpret_cast<const char*>(State.InputLine));
      WriteScript(SCREEN_SCRIPT(R"~([A=0E] [NL] "unfound in " [A=0F] [STAY])~"));
      console::WriteQuotedName(State.ReferenceName);
      WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [STAY])~"));
      break;
    // Nothing is added for a skipped directory; the run goes straight to the key prompt.
    case FilePathMissing:
      break;
    // InputLine holds the file name by now, so that is what gets quoted.
    case FileSeekingName:
      WriteScript(SCREEN_SCRIPT(R"~([NL] [A=0E] "Filename, " [A=0F] [STAY])~"));
      console::WriteQuotedName(reinterpret_cast<const char*>(State.InputLine));
      WriteScript(SCREEN_SCRIPT(R"~([A=0E] " unfound in " [A=0F] [STAY])~"));
      console::WriteQuotedName(State.ReferenceName);
      WriteScript(SCREEN_SCRIPT(R"~([A=0E] " (path found)" [NL] [NL] [STAY])~"));
      break;
  }
  console::PressAnyKey();
  ReenterMainLoop();
}
