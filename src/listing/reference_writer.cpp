// Records, the output block and its file, the reference file's name prompt
// and its date and time.
#include "listing/reference_writer.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/line_buffer.h"
#include "listing/line_reader.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "shell/recovery.h"

namespace {

constexpr uint16_t kSignatureColumn = 13;
// A reference name holds at most this many characters before ".REF".
constexpr uint16_t kReferenceStem = 8;

void StoreWord(uint16_t column, uint16_t word) {
  State.LineBuffer[column] = static_cast<uint8_t>(word);
  State.LineBuffer[column + 1] = static_cast<uint8_t>(word >> 8);
}

// A file line shorter than a record keeps its text and its line end, with
// spaces between them up to column 39.
void PadShortLine() {
  uint16_t line_feed = LineFeedFrom(0);
  if (line_feed >= kRecordHead) return;
  bool has_return = line_feed > 0 && State.LineBuffer[line_feed - 1] == kCarriageReturn;
  uint16_t text_end = has_return ? static_cast<uint16_t>(line_feed - 1) : line_feed;
  for (uint16_t column = text_end; column < kRecordHead; ++column) State.LineBuffer[column] = ' ';
  uint16_t column = kRecordHead;
  if (has_return) State.LineBuffer[column++] = kCarriageReturn;
  State.LineBuffer[column] = kLineFeed;
}

const uint8_t* const kWriteError =
    SCREEN_SCRIPT(R"~([A=0C] [NL] [NL] "Error writing to file " [STAY])~");

[[noreturn]] void ReportOutputError(const uint8_t* script) {
  console::Beep();
  console::WriteScript(script);
  console::PressAnyKey();
  ReenterMainLoop();
}

}  // namespace

void MakeRecord() {
  PadShortLine();
  Signature& signature = State.Run.Signature;
  StoreWord(kSignatureColumn, signature.ChecksumA);
  StoreWord(kSignatureColumn + 2, signature.ChecksumB);
  StoreWord(kSignatureColumn + 4, signature.Length[0]);
  StoreWord(kSignatureColumn + 6, signature.Length[1]);
  StoreWord(kSignatureColumn + 8, signature.Length[2]);
  State.Run.LineIsRecord = true;
  signature = Signature{};
}

void AppendLine() {
  uint16_t from = State.Run.LineIsRecord ? kRecordHead : 0;
  State.Run.LineIsRecord = false;
  uint16_t line_feed = LineFeedFrom(from);
  // A line always ends with its LF inside the buffer (the line reader sees
  // to it); without one the whole buffer is taken, and nothing beyond it.
  uint16_t count = line_feed < kLineCapacity ? static_cast<uint16_t>(line_feed + 1) : kLineCapacity;
  machine::StoreBlock(State.OutputBlock, State.OutputFill, State.LineBuffer, count);
  State.OutputFill = static_cast<uint16_t>(State.OutputFill + count);
  if (State.OutputFill >= kOutputFlushLevel) {
    FlushOutput();
    machine::ChangeDirectory(State.CurrentPath);  // the outcome is not looked at
  }
}

void FlushOutput() {
  if (State.OutputFill == 0) return;
  uint16_t count = State.OutputFill;
  uint16_t done = 0;
  bool written = State.OutputOpen &&
                 machine::WriteFile(State.OutputHandle, State.OutputBlock, 0, count, &done) &&
                 done == count;
  State.OutputFill = 0;
  if (written) return;
  // A full disk took part of the bytes: they are cut off again, so that the
  // file ends after its last whole write (never in the middle of a record).
  if (State.OutputOpen && done > 0 && done < count) {
    uint32_t position = 0;
    if (machine::SeekFile(State.OutputHandle, 1, -static_cast<int32_t>(done), &position))
      machine::WriteFile(State.OutputHandle, State.OutputBlock, 0, 0, &done);
  }
  CloseOutput();
  ReportOutputError(kWriteError);
}

bool CloseOutput() {
  if (!State.OutputOpen) return true;
  State.OutputOpen = false;
  return machine::CloseFile(State.OutputHandle);
}

void FinishOutput() {
  FlushOutput();
  if (!CloseOutput()) ReportOutputError(kWriteError);
}

void CreateOutputFile(const char* name) {
  CloseOutput();  // a file created before by the same run is not left open
  if (!machine::CreateFile(name, &State.OutputHandle)) {
    ReportOutputError(SCREEN_SCRIPT(R"~([A=0C] [NL] [NL] "Error creating file " [STAY])~"));
  }
  State.OutputOpen = true;
  State.OutputFill = 0;
}

void PromptReferenceName() {
  for (;;) {
    console::WriteScript(SCREEN_SCRIPT(
        R"~([A=0B] [CLS] "NOTE: Extension " [22] ".REF" [22] " is automatically added." [NL] [NL] [A=0F] "MUST BE" [A=07] ": " [22] "VALID1(.REF)" [22] ", " [22] "VALID2(.REF)" [22] ", etc. (examples)" [NL] [NL] [A=03] "Enter a number (only) (" [A=83] "NO" [A=03] " extension) for the reference file > " [A=0F] [STAY])~"));
    if (console::ReadLine() == console::LineOutcome::Cancelled) ReenterMainLoop();
    uint16_t length = 0;
    for (uint16_t i = 0; i < sizeof State.InputLine && State.InputLine[i] != 0; ++i) {
      if (State.InputLine[i] == ' ') continue;
      if (length == kReferenceStem) break;
      State.ReferenceName[length++] = static_cast<char>(State.InputLine[i]);
    }
    static const char kExtension[] = ".REF";
    for (char c : kExtension) State.ReferenceName[length++] = c;  // the NUL too

    machine::Handle existing;
    if (!machine::OpenFile(State.ReferenceName, &existing)) break;
    machine::CloseFile(existing);
    console::Beep();
    console::WriteScript(
        SCREEN_SCRIPT(R"~([NL] [NL] [A=0E] "File exists, replace it?" [A=0F] "  Y/N " [STAY])~"));
    console::Key key;
    do {
      key = console::ReadMenuKey();
      if (key.outcome == console::KeyOutcome::Escape) ReenterMainLoop();
    } while (key.outcome != console::KeyOutcome::Accepted ||
             (key.character != 'Y' && key.character != 'N'));
    if (key.character == 'Y') break;
  }
  CreateOutputFile(State.ReferenceName);
}

bool ReadFileStamp(const char* name) {
  machine::Handle handle;
  if (!machine::OpenFile(name, &handle)) return false;
  machine::GetFileStamp(handle, &State.FileDate, &State.FileTime);
  machine::CloseFile(handle);
  return true;
}

bool StampReferenceFile() {
  machine::Handle handle;
  if (!machine::OpenFile(State.ReferenceName, &handle)) {
    console::Beep();
    return false;
  }
  machine::SetFileStamp(handle, State.FileDate, State.FileTime);
  machine::CloseFile(handle);
  return true;
}

void StampNewReferenceFile() {
  if (!State.StampPending) return;
  State.StampPending = false;
  if (ReadFileStamp("DIR_FILS.LST")) StampReferenceFile();
}
