// The line reader: windows of the open file in WindowBlock, lines cut out of
// them into LineBuffer. A line may begin in one window and end in the next;
// after every refill the current directory is CurrentPath again.
#include "listing/line_reader.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "listing/line_buffer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "shell/recovery.h"

namespace {

// Bytes are taken from the window in pieces of this size.
constexpr uint16_t kPiece = 64;

// Where the line being copied has got to. `column` counts the bytes taken,
// also those of an overlong line that no longer fit, up to one past the
// buffer: a count that went on would wrap after 64 KiB and let the rest of
// the line be stored as if it began one.
struct LineCursor {
  uint16_t column = 0;
};

// Reports the end of the file, or makes at least one byte ready at WindowPos.
bool RefillWindow() {
  if (State.ListAtEnd) return false;
  FillWindow();
  machine::ChangeDirectory(State.CurrentPath);  // the outcome is not looked at
  return State.WindowCount != 0;
}

bool EnsureByte() { return State.WindowPos < State.WindowCount || RefillWindow(); }

// Stores bytes taken from the window; those past the buffer only count.
void StoreBytes(LineCursor& line, const uint8_t* bytes, uint16_t count) {
  uint16_t i = 0;
  for (; i < count && line.column < kLineCapacity; ++i) State.LineBuffer[line.column++] = bytes[i];
  if (i < count) line.column = kLineCapacity + 1;
}

// Takes `count` bytes whatever their values. False at the end of the file.
bool TakeRaw(LineCursor& line, uint16_t count) {
  while (count > 0) {
    if (!EnsureByte()) return false;
    uint16_t ready = static_cast<uint16_t>(State.WindowCount - State.WindowPos);
    uint16_t take = count < ready ? count : ready;
    if (take > kPiece) take = kPiece;
    uint8_t piece[kPiece];
    machine::LoadBlock(State.WindowBlock, State.WindowPos, piece, take);
    StoreBytes(line, piece, take);
    State.WindowPos = static_cast<uint16_t>(State.WindowPos + take);
    count = static_cast<uint16_t>(count - take);
  }
  return true;
}

// Takes bytes up to and including the next LF. False at the end of the file.
bool TakeThroughLineFeed(LineCursor& line) {
  for (;;) {
    if (!EnsureByte()) return false;
    uint16_t ready = static_cast<uint16_t>(State.WindowCount - State.WindowPos);
    uint16_t take = ready < kPiece ? ready : kPiece;
    uint8_t piece[kPiece];
    machine::LoadBlock(State.WindowBlock, State.WindowPos, piece, take);
    uint16_t end = 0;
    while (end < take && piece[end] != kLineFeed) ++end;
    bool found = end < take;
    uint16_t stored = found ? static_cast<uint16_t>(end + 1) : take;
    StoreBytes(line, piece, stored);
    State.WindowPos = static_cast<uint16_t>(State.WindowPos + stored);
    if (found) return true;
  }
}

// An overlong line keeps its first bytes and ends with CR LF at the end of
// the buffer, so that every reader of LineBuffer finds its LF there.
void EndOverlongLine(const LineCursor& line) {
  if (line.column <= kLineCapacity) return;
  State.LineBuffer[kLineCapacity - 2] = kCarriageReturn;
  State.LineBuffer[kLineCapacity - 1] = kLineFeed;
}

}  // namespace

bool OpenList(const char* name) {
  State.WindowCount = 0;
  State.WindowPos = 0;
  State.ListAtEnd = false;
  if (!machine::OpenFile(name, &State.ListHandle)) return false;
  State.ListOpen = true;
  return true;
}

void FillWindow() {
  uint16_t done = 0;
  if (State.ListOpen &&
      machine::ReadFile(State.ListHandle, State.WindowBlock, 0, kWindowSize, &done)) {
    State.WindowCount = done;
    State.WindowPos = 0;
    State.ListAtEnd = done < kWindowSize;
    return;
  }
  State.WindowCount = 0;
  State.WindowPos = 0;
  console::Beep();
  console::WriteScript(
      SCREEN_SCRIPT(R"~([A=0C] [NL] [NL] "Error reading list/reference file, aborted " [STAY])~"));
  console::PressAnyKey();
  ReenterMainLoop();
}

void CloseList() {
  if (!State.ListOpen) return;
  machine::CloseFile(State.ListHandle);
  State.ListOpen = false;
}

bool NextTextLine() {
  LineCursor line;
  if (!TakeThroughLineFeed(line)) return false;
  EndOverlongLine(line);
  // A line of its LF alone would leave column 1 as the line before had it,
  // and an "i" there makes a directory line.
  if (line.column == 1) State.LineBuffer[1] = 0;
  return true;
}

bool NextRecordLine() {
  LineCursor line;
  if (!TakeRaw(line, 2)) return false;
  bool directory_line = State.LineBuffer[1] == 'i';
  if (!directory_line && !TakeRaw(line, kRecordHead - 2)) return false;
  if (!TakeThroughLineFeed(line)) return false;
  EndOverlongLine(line);
  return true;
}
