// CMDMEND's start-up, its restart point and its single pass: the banner, one
// key, the repair, and the end.
#include "cmdmend/cmdmend.h"

#include <csetjmp>

#include "cmdmend/command_image.h"
#include "cmdmend/fixer_screen.h"
#include "cmdmend/fixer_state.h"
#include "cmdmend/fixer_texts.h"
#include "cmdmend/restart.h"
#include "machine/machine.h"

namespace cmdmend {

FixerState Fixer;

namespace {

std::jmp_buf restart_point;

[[noreturn]] void EndFixer() {
  ParkFixerCursor();
  machine::Exit(0);
}

// Every ReturnToRestartPoint lands here. This frame holds no local objects
// across the setjmp.
[[noreturn]] void RunSinglePass() {
  setjmp(restart_point);
  CloseFixerFiles();
  // The banner is shown once: any later arrival ends the program below the
  // messages.
  if (++Fixer.PassCount > 1) EndFixer();
  ClearFixerScreen(0x07);
  WriteFixerText(kBannerText);
  ParkFixerCursor();
  if (ReadFixerKey().scan == kEscapeScan) EndFixer();
  RepairCommandFile();
}

}  // namespace

void ReturnToRestartPoint() { std::longjmp(restart_point, 1); }

}  // namespace cmdmend

void CmdmendMain() {
  using namespace cmdmend;
  Fixer = FixerState{};
  machine::ShrinkMemory();
  if (!machine::AllocateBlock(kImageParagraphs, &Fixer.ImageBlock)) {
    // The screen is not cleared: the message lands on row 2 over what is there.
    FixerBeep();
    WriteFixerText(kNoMemoryText);
    EndFixer();
  }
  RunSinglePass();
}
