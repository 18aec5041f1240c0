#include "validation/whole_drive_run.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/line_reader.h"
#include "listing/listing_walk.h"
#include "shell/program_state.h"
#include "shell/recovery.h"
#include "validation/change_marker.h"
#include "validation/paging.h"
#include "validation/report_file.h"

namespace {

constexpr int kStoredSignatureColumn = 13;

uint16_t StoredWord(int index) {
  const uint8_t* stored = State.LineBuffer + kStoredSignatureColumn + 2 * index;
  return static_cast<uint16_t>(stored[0] | stored[1] << 8);
}

}  // namespace

bool CompareSignature() {
  const Signature& signature = State.Run.Signature;
  return signature.ChecksumA == StoredWord(0) && signature.ChecksumB == StoredWord(1) &&
         signature.Length[0] == StoredWord(2) && signature.Length[1] == StoredWord(3) &&
         signature.Length[2] == StoredWord(4);
}

void CompareAndList(bool page) {
  if (!CompareSignature()) {
    CountOne(State.Run.ChangedCount);
    console::WriteScript(SCREEN_SCRIPT(R"~([NL] [A=0F] [22] [STAY])~"));
    console::WriteString(State.TargetName);
    MarkChange();
    console::WriteString(State.CurrentPath);
    if (page) CheckPageFull();
  }
  State.Run.Signature = Signature{};
}

void RunWholeDrive() {
  for (;;) {
    SetUpReport();
    console::WriteScript(SCREEN_SCRIPT(
        R"~([CLS] [A=2F] " Validate ALL Files in Current Drive " [NL] [NL] [A=0F] " B" [A=0A] "egin validating files" [NL] [NL] [A=0F] " Esc" [A=0A] " aborts" [NL] [NL] [A=00] " " [LEFT] [STAY])~"));
    console::Key key = console::ReadMenuKey();
    if (key.outcome == console::KeyOutcome::Escape) ReenterMainLoop();
    if (key.character == 'B') break;
  }
  // A reference file that cannot be opened fails at the first fill, with
  // the reader's message, and the summary follows with zero counts.
  OpenList(State.ReferenceName);
  State.Run.ValidateRun = ValidateDrive;
  ShowStandby();
  FillWindow();
  while (NextRecordLine()) {
    if (ClassifyLine() == LineResult::FileSigned) CompareAndList(true);
  }
  ReenterMainLoop();
}
