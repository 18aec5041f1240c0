// The proofread menu and the result screen.
#include "proofread/proofread.h"

#include <cstring>

#include "console/decimal.h"
#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/signature.h"
#include "shell/program_state.h"
#include "shell/prompts.h"
#include "shell/recovery.h"
#include "shell/sigward.h"

namespace {

using console::WriteScript;

enum class ResultEnd : uint8_t { ResultShown, ReadFailed };

bool InMenuMode() { return State.QuickProofread == QuickProofreadState::None; }

void DrawMenu() {
  WriteScript(SCREEN_SCRIPT(
      R"~([CLS] [A=1F] " Proof Read a File in Current Drive " [NL] [NL] [A=0E] "Note: Displays the signature and length of a file" [NL] [NL] [A=0F] " <<<< A " [22] "VALIDx.REF" [22] " file is NOT required >>>>" [NL] [NL] [NL] [A=0F] " B" [A=0A] "egin" [A=03] " (You will be asked for file name and path)" [NL] [NL] [A=0F] " C" [A=0A] "hange drive, " [STAY])~"));
  ShowCurrentDrive();
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0F] " Esc" [A=0A] " aborts")~"));
}

// The directory (Esc there does not leave the proofread), then the name;
// Esc or Enter alone at "Filename > " re-enters the main loop.
void AskForFile() {
  PathPrompt();
  console::FileNamePrompt();
  // TargetName is as wide as InputLine, so every typed name (up to 159
  // characters and its NUL) is held whole; the command-line name (up to
  // 126) is held whole the same way (ParseCommandLine).
  static_assert(sizeof State.TargetName >= sizeof State.InputLine);
  const char* typed = reinterpret_cast<const char*>(State.InputLine);
  std::memcpy(State.TargetName, typed, std::strlen(typed) + 1);
}

void ClearSignature() { State.Run.Signature = Signature{}; }

ResultEnd ShowResult() {
  WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] [A=1F] " Proofread a File " [RIGHT] [STAY])~"));
  WriteCreditLine();
  // The credit line parks the hardware cursor; DOS starts the new lines
  // below from it, so it goes back to the end of the credit line.
  console::PlaceCursor(State.CursorRow, State.CursorColumn);
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0A] "File " [A=0F] [STAY])~"));
  console::WriteQuotedName(State.TargetName);
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] " STANDBY...." [STAY])~"));
  if (!OpenTarget()) {
    console::Beep();
    WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0C] "File unfound " [STAY])~"));
    if (console::PressAnyKey().outcome == console::KeyOutcome::Escape) ReenterMainLoop();
    ClearSignature();
    return ResultEnd::ResultShown;
  }
  if (!SignTarget()) return ResultEnd::ReadFailed;
  const Signature& signature = State.Run.Signature;
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0E] "Checksum A > " [A=0F] [STAY])~"));
  console::WriteDecimal16(signature.ChecksumA);
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0E] "Checksum B > " [A=0F] [STAY])~"));
  console::WriteDecimal16(signature.ChecksumB);
  // Only the low 32 bits of the length are shown.
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [A=0E] "File length > " [A=0F] [STAY])~"));
  console::WriteDecimal32(signature.Length[0], signature.Length[1]);
  WriteScript(SCREEN_SCRIPT(R"~([NL] [NL] [NL] [STAY])~"));
  console::PressAnyKey();  // every key, Esc included, goes on
  ClearSignature();
  return ResultEnd::ResultShown;
}

}  // namespace

void ProofreadMenu() {
  for (;;) {
    DrawMenu();
    console::Key key = console::ReadMenuKey();
    if (key.outcome == console::KeyOutcome::Escape) ReenterMainLoop();
    if (key.outcome != console::KeyOutcome::Accepted) continue;
    if (key.character == 'C') {
      DrivePrompt();
    } else if (key.character == 'B') {
      AskForFile();
      // A read error ends the proofread: back through the main menu's handler.
      if (ShowResult() == ResultEnd::ReadFailed) return;
    }
  }
}

void ProofreadResult() {
  if (ShowResult() == ResultEnd::ReadFailed || !InMenuMode()) return;
  ProofreadMenu();
}
