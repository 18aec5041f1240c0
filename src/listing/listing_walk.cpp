// ClassifyLine and SkipToNextDirectory: which lines of a listing or a
// reference file are directories, files or neither, and what each one does.
#include "listing/listing_walk.h"

#include "console/writer.h"
#include "listing/line_buffer.h"
#include "listing/line_reader.h"
#include "listing/reference_writer.h"
#include "listing/signature.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "shell/recovery.h"
#include "validation/paging.h"

namespace {

constexpr uint16_t kPathCapacity = sizeof State.CurrentPath;
constexpr uint16_t kPathColumn = 15;
constexpr uint16_t kNameField = 8;        // columns 0 to 7
constexpr uint16_t kExtensionColumn = 9;  // columns 9 to 11
constexpr uint16_t kFileFieldsEnd = 13;   // a file line's LF stands at 13 or later

// Where the line ends: a record (a file line read back in record mode during
// validation) at its first LF from column 40, any other line at its first LF.
uint16_t LineEnd() {
  bool record = State.Run.ValidateRun != ValidateOff && State.LineBuffer[1] != 'i';
  return LineFeedFrom(record ? kRecordHead : 0);
}

// Appends bytes to CurrentPath at `*length`; false when they do not fit
// with the closing NUL (what fits is kept, for the message).
bool AppendToPath(uint16_t* length, const uint8_t* bytes, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    if (*length + 1 >= kPathCapacity) return false;
    State.CurrentPath[(*length)++] = static_cast<char>(bytes[i]);
  }
  return true;
}

// CurrentPath from the directory line; false when the line is rejected
// (see the header). CurrentPath always ends with a NUL.
bool BuildCurrentPath() {
  uint16_t end = LineFeedFrom(0);
  uint16_t path_end = kPathColumn;
  while (path_end < end && State.LineBuffer[path_end] != kCarriageReturn) ++path_end;
  const uint8_t* path = State.LineBuffer + kPathColumn;
  uint16_t path_length = end > kPathColumn ? static_cast<uint16_t>(path_end - kPathColumn) : 0;

  uint16_t length = 0;
  uint16_t skipped = 0;
  bool fits = true;
  if (State.Run.RelativeMode) {
    uint16_t prefix = 0;
    while (prefix < sizeof State.TreePrefix && State.TreePrefix[prefix] != 0) ++prefix;
    fits = AppendToPath(&length, reinterpret_cast<const uint8_t*>(State.TreePrefix), prefix);
    while (skipped < path_length && skipped < sizeof State.InputLine &&
           path[skipped] == State.InputLine[skipped])
      ++skipped;
  }
  fits =
      fits && AppendToPath(&length, path + skipped, static_cast<uint16_t>(path_length - skipped));
  // A tree mapped onto the whole drive (an empty TreePrefix): its top
  // directory maps onto the root.
  if (State.Run.RelativeMode && length == 0) State.CurrentPath[length++] = '\\';
  State.CurrentPath[length] = 0;

  bool names_drive = false;
  for (uint16_t i = 0; i < path_length; ++i) names_drive = names_drive || path[i] == ':';
  return fits && path_length > 0 && !names_drive;
}

// TargetName from the file line; false, with TargetName left alone, when
// the line is rejected.
bool BuildTargetName() {
  if (LineEnd() < kFileFieldsEnd) return false;
  const uint8_t* line = State.LineBuffer;
  uint16_t name_end = 0;
  while (name_end < kNameField && line[name_end] != ' ') ++name_end;
  if (line[name_end] != ' ') return false;  // column 8 holds no space either
  uint16_t extension_end = kExtensionColumn;
  while (extension_end < kFileFieldsEnd - 1 && line[extension_end] != ' ') ++extension_end;
  if (line[extension_end] != ' ') return false;  // nor column 12
  uint16_t length = 0;
  for (uint16_t i = 0; i < name_end; ++i) State.TargetName[length++] = static_cast<char>(line[i]);
  if (extension_end > kExtensionColumn) {
    State.TargetName[length++] = '.';
    for (uint16_t i = kExtensionColumn; i < extension_end; ++i)
      State.TargetName[length++] = static_cast<char>(line[i]);
  }
  State.TargetName[length] = 0;
  return true;
}

bool IsSubdirectoryEntry() {
  uint16_t end = LineEnd();
  for (uint16_t column = 13; column <= 18 && column < end; ++column)
    if (State.LineBuffer[column] == '<') return true;
  return false;
}

void ListMissingDirectory() {
  console::WriteScript(SCREEN_SCRIPT(R"~([A=0B] [NL] "Path:" [STAY])~"));
  console::WriteString(State.CurrentPath);
  console::WriteScript(SCREEN_SCRIPT(R"~([A=0E] " Unfound" [STAY])~"));
  CheckPageFull();
}

void ListMissingFile() {
  console::WriteScript(SCREEN_SCRIPT(R"~([NL] [A=0F] [22] [STAY])~"));
  console::WriteString(State.TargetName);
  console::WriteScript(SCREEN_SCRIPT(R"~([22] [A=0E] " Unfound " [A=0B] [STAY])~"));
  console::WriteString(State.CurrentPath);
  CheckPageFull();
}

}  // namespace

LineResult ClassifyLine() {
  while (State.LineBuffer[1] == 'i') {
    // The path applies to the current drive, whatever drive the line shows.
    if (BuildCurrentPath() && machine::ChangeDirectory(State.CurrentPath))
      return LineResult::DirectoryEntered;
    CountOne(State.Run.MissingDirCount);
    if (!State.IgnoreMissing) {
      ListMissingDirectory();
      if (State.Run.ValidateRun == ValidatePath) return LineResult::Skip;
    }
    SkipToNextDirectory();
  }
  // During validation columns 13 to 18 hold signature bytes.
  if (State.Run.ValidateRun == ValidateOff && IsSubdirectoryEntry()) return LineResult::Skip;
  const uint8_t* line = State.LineBuffer;
  if (line[0] == kCarriageReturn || line[0] == ' ' || line[1] == 'o') return LineResult::Skip;
  if (!BuildTargetName()) return LineResult::Skip;
  if (!OpenTarget()) {
    CountOne(State.Run.MissingFileCount);
    if (!State.IgnoreMissing) ListMissingFile();
    return LineResult::Skip;
  }
  return SignTarget() ? LineResult::FileSigned : LineResult::Skip;
}

void SkipToNextDirectory() {
  bool text_mode = State.Run.CreateRun != CreateOff;
  do {
    bool delivered = text_mode ? NextTextLine() : NextRecordLine();
    if (!delivered) {
      if (text_mode) FinishOutput();
      ReenterMainLoop();
    }
  } while (State.LineBuffer[1] != 'i');
}
