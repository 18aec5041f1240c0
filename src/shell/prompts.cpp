/*
 * Asks for a drive or a path, and repeats the question until the answer works or the user leaves.
 * A drive or directory accepted here is made current in DOS and also recorded in State, because
 * the main loop changes directory on every pass and needs to know where to return. While a
 * validation is being set up, the path prompt changes nothing and leaves the typed text in
 * InputLine for its caller. Cancelling then jumps to the main loop instead of returning.
 */
#include "shell/prompts.h"

#include "console/writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "shell/recovery.h"

namespace {

using console::KeyOutcome;
using console::LineOutcome;
using console::WriteScript;

enum class PathStart : uint8_t { Heading, Entry };

// The directory the user has made current, for the main loop to return to
// on a drive other than the start drive.
void KeepDriveDirectory() {
  // The call fills in the directory after the backslash stored here, so that the result can be
  // passed to ChangeDirectory as a path from the root.
  State.DriveDirectory[0] = '\\';
  machine::GetCurrentDirectory(State.DriveDirectory + 1);
}

// The start value matters only for the first round: after a path that was not found the screen is
// drawn again with the heading, even for PathEntry.
LineOutcome PathPromptFrom(PathStart start) {
  for (;;) {
    if (start == PathStart::Heading) {
      WriteScript(SCREEN_SCRIPT(
          R"~([A=0F] [CLS] [A=0B] "Enter a " [A=0F] "complete" [A=0B] " (less drive letter) path starting with " [A=8F] "\" [A=07] [NL] [NL] "Examples: " [22] "\PROGRAMS" [22] " or " [22] "\PROGRAMS\GAMES" [22] " " [A=0B] [STAY])~"));
      if (State.Run.TreeMode != TreeOff) {
        WriteScript(SCREEN_SCRIPT(
            R"~([A=07] "or " [22] "\PROGRAMS" [A=0D] "\*" [A=07] [22] " (PROGRAMS " [A=0D] [22] "Tree" [22] [A=07] ")" [A=0B] [STAY])~"));
      } else if (State.Run.ValidateRun == ValidateOff) {
        WriteScript(SCREEN_SCRIPT(
            R"~([NL] [NL] "PATH" [A=0F] " (Press Enter alone for current directory)" [A=0B] ":" [STAY])~"));
      }
    }
    WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] "PATH > " [STAY])~"));
    if (console::ReadLine() == LineOutcome::Cancelled) {
      if (State.Run.ValidateRun != ValidateOff) {
        // Switched off before the jump, because the next pass calls ShowResults before it clears
        // the run state.
        State.Run.ValidateRun = ValidateOff;
        ReenterMainLoop();
      }
      return LineOutcome::Cancelled;
    }
    // The path is not tried here, so a caller setting up a validation must check it itself.
    if (State.Run.ValidateRun != ValidateOff) return LineOutcome::Entered;
    if (machine::ChangeDirectory(reinterpret_cast<const char*>(State.InputLine))) {
      KeepDriveDirectory();
      return LineOutcome::Entered;
    }
    console::Beep();
    WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0C] "Path unfound " [STAY])~"));
    if (console::PressAnyKey().outcome == KeyOutcome::Escape) return LineOutcome::Cancelled;
    start = PathStart::Heading;
  }
}

}  // namespace

void DrivePrompt() {
  for (;;) {
    WriteScript(SCREEN_SCRIPT(
        R"~([CLS] [A=03] [NL] [NL] [NL] " Enter new drive letter (A - Z) or press Enter (current drive) > " [A=0F] [STAY])~"));
    console::Key key = console::ReadMenuKey();
    // Neither CurrentDrive nor DriveDirectory has been touched at this point, so leaving keeps the
    // old drive.
    if (key.outcome == KeyOutcome::Escape || key.scan == console::ScanEnter) return;
    if (key.outcome == KeyOutcome::Accepted && key.character >= 'A' && key.character <= 'Z') {
      console::WriteCharacter(key.character);
      console::Pause();
      uint8_t drive = static_cast<uint8_t>(key.character - 'A');
      machine::SelectDrive(drive);
      // The drive is read back to learn whether the selection worked. For "C" the number is 2; if
      // DOS still reports another drive, State stays as it was and the question is asked again.
      if (machine::GetCurrentDrive() == drive) {
        State.CurrentDrive = drive;
        KeepDriveDirectory();
        return;
      }
    }
    console::Beep();
    WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [NL] [A=0C] "Error, try again")~"));
    console::Pause();
  }
}

void ShowCurrentDrive() {
  WriteScript(SCREEN_SCRIPT(R"~([A=0F] "Current drive is " [STAY])~"));
  console::WriteCharacter(static_cast<uint8_t>('A' + State.CurrentDrive));
}

LineOutcome PathPrompt() { return PathPromptFrom(PathStart::Heading); }

LineOutcome PathEntry() { return PathPromptFrom(PathStart::Entry); }
