// Start-up, the main loop with its resets, the main menu and the exit.
#include "shell/sigward.h"

#include <csetjmp>

#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/creation_run.h"
#include "listing/line_reader.h"
#include "listing/reference_writer.h"
#include "listing/signature.h"
#include "machine/machine.h"
#include "proofread/proofread.h"
#include "shell/program_state.h"
#include "shell/read_me.h"
#include "shell/recovery.h"
#include "validation/results_summary.h"
#include "validation/validation_menu.h"

ProgramState State;

namespace {

using console::WriteScript;

// Filled in by RunMainLoop, whose frame stays alive for the rest of the program, as longjmp
// requires.
std::jmp_buf recovery_point;
// A feature to run once in place of the first main menu; null for a normal start.
void (*first_feature)() = nullptr;  // SigwardMainWith

constexpr uint16_t kBlockParagraphs = 4096;  // 65,536 bytes
// Bytes rounded up to whole 16-byte paragraphs: 30000 bytes give exactly 1875.
constexpr uint16_t kWindowParagraphs = (30000 + 15) / 16;

// Ties a menu key, in upper case, to the function it starts. A handler may return or leave through
// ReenterMainLoop; both end in a new pass.
struct MenuHandler {
  uint8_t key;
  void (*handler)();
};

// The features of the main menu, in the order V, C, P, R.
const MenuHandler kMenuHandlers[] = {
    {'V', OpenValidationMenu},
    {'C', RunCreation},
    {'P', ProofreadMenu},
    {'R', ShowReadMe},
};

const uint8_t kTopBorder[] = {0x20, 1, 0xDA, 1, 0xC4, 24, 0xBF, 1, 0x20, 1, 0};
const uint8_t kBottomBorder[] = {0x20, 1, 0xC0, 1, 0xC4, 24, 0xD9, 1, 0x20, 1, 0};

void DrawMainMenu() {
  WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS])~"));
  console::PlaceCursor(0, 25);
  WriteScript(SCREEN_SCRIPT(R"~([A=1E])~"));
  console::WriteTemplate(kTopBorder);
  console::PlaceCursor(1, 25);
  WriteScript(
      SCREEN_SCRIPT(R"~([A=1E] " " [B3] [A=1E] "  SIGNATUREWARDEN V2.3  " [A=1E] [B3] " ")~"));
  console::PlaceCursor(2, 25);
  console::WriteTemplate(kBottomBorder);
  console::PlaceCursor(4, 26);
  WriteCreditLine();
  console::PlaceCursor(6, 14);
  WriteScript(SCREEN_SCRIPT(
      R"~([A=0E] "Note: A " [22] "DIR_FILS.LST" [22] " file must be prepared first in")~"));
  console::PlaceCursor(7, 14);
  WriteScript(SCREEN_SCRIPT(R"~("order to create a reference file for validating files.")~"));
  console::PlaceCursor(10, 20);
  WriteScript(SCREEN_SCRIPT(R"~([A=0F] "C" [A=0A] "reate a validate reference file")~"));
  console::PlaceCursor(12, 20);
  WriteScript(SCREEN_SCRIPT(R"~([A=0F] "P" [A=0A] "roof read a file for signature and length")~"));
  console::PlaceCursor(14, 20);
  WriteScript(SCREEN_SCRIPT(
      R"~([A=0F] "R" [A=0A] "ead me (" [A=0C] "VERY IMPORTANT" [A=0A] " message)")~"));
  console::PlaceCursor(16, 20);
  WriteScript(SCREEN_SCRIPT(
      R"~([A=0F] "T" [A=0A] "oggle report " [22] "Changed" [22] " files only (" [A=0E] [22] "Validating All" [22] [A=0A] ") " [A=0F] "NO" [LEFT] [LEFT] [STAY])~"));
  // The line above ends with the cursor moved back two columns and kept there, so "YES" overwrites
  // "NO". Nothing may move the cursor in between.
  if (State.IgnoreMissing) WriteScript(SCREEN_SCRIPT(R"~("YES" [STAY])~"));
  console::PlaceCursor(17, 21);
  WriteScript(SCREEN_SCRIPT(
      R"~([A=03] "(" [A=0F] [22] "YES" [22] [A=03] "= Ignore missing files and directories)")~"));
  console::PlaceCursor(19, 20);
  WriteScript(SCREEN_SCRIPT(R"~([A=0F] "V" [A=0A] "alidate file/s in current drive")~"));
  console::PlaceCursor(21, 20);
  WriteScript(SCREEN_SCRIPT(R"~([A=0A] "e" [A=0F] "X" [A=0A] "it  " [A=01] "V2.30002")~"));
  console::PlaceCursor(23, 20);
  WriteScript(SCREEN_SCRIPT(
      R"~([A=0D] "Also, corrupt (or..) file alert  " [22] [A=8C] "Changed" [A=0D] [22])~"));
}

// Steps 12 to 15 of a pass: the setting copied, the menu drawn, keys read.
[[noreturn]] void ServeMainMenu() {
  for (;;) {
    // Copied again on each round, so a toggle with T takes effect as soon as the menu is redrawn.
    State.IgnoreMissing = State.IgnoreMissingChoice;
    // While the validation menu is in use, each new pass goes straight back to it and the main
    // menu is not drawn. Setting InValidateMenu to MenuOff is what brings the main menu back.
    if (State.InValidateMenu != MenuOff) {
      OpenValidationMenu();
      ReenterMainLoop();
    }
    if (first_feature != nullptr) {
      void (*feature)() = first_feature;
      // Cleared before the call, because the feature may leave through ReenterMainLoop and would
      // otherwise be started again on the next pass.
      first_feature = nullptr;
      feature();
      ReenterMainLoop();
    }
    DrawMainMenu();
    for (;;) {
      console::Key key = console::ReadMenuKey();
      // Esc has no effect in the main menu; X is the way out.
      if (key.outcome != console::KeyOutcome::Accepted) continue;
      if (key.character == 'T') {
        State.IgnoreMissingChoice = !State.IgnoreMissingChoice;
        // Leaves only the key loop; the outer loop then copies the new setting and redraws the
        // menu.
        break;
      }
      if (key.character == 'X') ExitSigward();
      for (const MenuHandler& entry : kMenuHandlers) {
        if (entry.key == key.character) {
          entry.handler();
          ReenterMainLoop();
        }
      }
    }
  }
}

// Steps 1 to 11 of a pass: the results of an ended run, then every reset.
void ResetForNextPass() {
  // A quick proofread is marked Done before its result screen is shown. If Esc on that screen
  // re-enters the main loop, the next pass finds Done here and ends the program instead of opening
  // the menu.
  if (State.QuickProofread == QuickProofreadState::Done) ExitSigward();
  if (State.QuickProofread == QuickProofreadState::Pending) {
    State.QuickProofread = QuickProofreadState::Done;
    ProofreadResult();
    ExitSigward();
  }
  // This has to come before State.Run is cleared below, since the counts of the ended run are kept
  // there. A pending key skips the results.
  if (State.PendingKey == 0) ShowResults();
  machine::SetVideoMode(State.StartVideoMode);
  // A jump out of a run skips that run's own closing steps, so files it left open are closed here.
  CloseTarget();
  CloseOutput();
  CloseList();
  State.TargetAtEnd = false;
  State.ListAtEnd = false;
  for (char& byte : State.CurrentPath) byte = 0;
  State.CurrentPath[0] = '\\';
  // Everything in RunState returns to zero, while fields directly in ProgramState, such as
  // InValidateMenu, StampPending and IgnoreMissingChoice, last across passes.
  State.Run = RunState{};
  machine::FillBlock(State.ListBlock, 0, 0, 64000);
  // On the start drive each pass returns to the directory the program was started in, even if
  // another was chosen at the path prompt; DriveDirectory counts only on other drives.
  machine::ChangeDirectory(State.CurrentDrive == State.StartDrive ? State.StartDirectory
                                                                  : State.DriveDirectory);
  StampNewReferenceFile();
}

[[noreturn]] void RunMainLoop() {
  // Every ReenterMainLoop lands here. This frame holds no local objects.
  setjmp(recovery_point);
  // The first pass and every re-entry run the same steps, so the value returned by setjmp is not
  // needed.
  ResetForNextPass();
  ServeMainMenu();
}

// The command tail into TargetName: spaces dropped wherever they stand,
// letters upper-cased. TargetName is wider than a listing name needs so
// that the whole tail (at most 126 characters) is held, as a typed
// proofread name is (AskForFile, proofread.cpp).
void ParseCommandLine() {
  // The tail holds its length in the first byte and then the text. For " my file.txt" the length
  // is 12 and TargetName becomes "MYFILE.TXT".
  static_assert(sizeof State.TargetName > 126);
  uint8_t tail[128];
  machine::CommandTail(tail);
  if (tail[0] == 0) return;
  size_t stored = 0;
  for (size_t i = 1; i <= tail[0] && tail[i] != 0x0D; ++i) {
    if (tail[i] == ' ') continue;
    State.TargetName[stored++] = static_cast<char>(console::UpperCase(tail[i]));
  }
  State.TargetName[stored] = 0;
  // A tail of spaces alone stores nothing, so the program opens with the main menu as if no name
  // had been given.
  if (stored > 0) State.QuickProofread = QuickProofreadState::Pending;
}

// Stops at the first block that cannot be had; SigwardMainWith then shows a message and exits, so
// no later code runs with only some of the blocks.
bool AllocateBlocks() {
  return machine::AllocateBlock(kBlockParagraphs, &State.ReadBlock) &&
         machine::AllocateBlock(kBlockParagraphs, &State.OutputBlock) &&
         machine::AllocateBlock(kBlockParagraphs, &State.ListBlock) &&
         machine::AllocateBlock(kWindowParagraphs, &State.WindowBlock);
}

}  // namespace

// May be called only once RunMainLoop has set the recovery point. A failure during start-up
// therefore goes to ExitSigward instead.
void ReenterMainLoop() { std::longjmp(recovery_point, 1); }

void WriteCreditLine() { WriteScript(SCREEN_SCRIPT(R"~([A=0B] "Keeps watch over your files")~")); }

void ExitSigward() {
  WriteScript(SCREEN_SCRIPT(R"~([A=07] [CLS] [NL] [NL] [STAY])~"));
  machine::Exit(0);
}

void SigwardMain() { SigwardMainWith(nullptr); }

void SigwardMainWith(void (*feature)()) {
  first_feature = feature;
  // Reset before the other start-up steps, because they store their findings in State and a later
  // reset would wipe them.
  State = ProgramState{};
  console::DetectAdapter();
  // DOS normally gives a program all free memory, so the surplus must be handed back before the
  // blocks can be allocated.
  machine::ShrinkMemory();
  if (!AllocateBlocks()) {
    console::Beep();
    WriteScript(SCREEN_SCRIPT(R"~([CLS] [NL] [NL] [A=0C] "Not enough memory! " [STAY])~"));
    console::PressAnyKey();
    ExitSigward();
  }
  // The start directory, drive and video mode are recorded before RunMainLoop, whose first pass
  // already uses them to set the mode and the directory.
  State.StartDirectory[0] = '\\';
  machine::GetCurrentDirectory(State.StartDirectory + 1);
  State.StartDrive = State.CurrentDrive = machine::GetCurrentDrive();
  ParseCommandLine();
  State.StartVideoMode = machine::GetVideoMode();
  RunMainLoop();
}
