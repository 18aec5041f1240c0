#include "validation/path_matching.h"

#include "console/keyboard.h"
#include "console/writer.h"
#include "shell/program_state.h"

namespace {

constexpr int kPathColumn = 15;
constexpr int kExtensionColumn = 9;
constexpr int kNameWidth = 8;
constexpr int kExtensionWidth = 3;

}  // namespace

bool NormalizePath() {
  uint8_t* path = State.InputLine;
  for (size_t i = 0; i < sizeof State.InputLine; ++i) {
    if (path[i] == 0) return true;
    path[i] = console::UpperCase(path[i]);
    if (path[i] != '*') continue;
    if (i == 0 || path[i - 1] != '\\') {
      console::Beep();
      return false;
    }
    State.Run.TreeMode = TreeAll;
    path[i - 1] = 0;
    return true;
  }
  return true;
}

bool MatchDirectoryLine() {
  const uint8_t* path = State.InputLine;
  const uint8_t* line = State.LineBuffer + kPathColumn;
  constexpr size_t kRoom = sizeof State.LineBuffer - kPathColumn;
  size_t i = 0;
  for (; path[i] != 0; ++i)
    if (i >= kRoom - 1 || line[i] != path[i]) return false;
  // The path ends at its CR, or at the LF of a line without one, as the
  // walk that enters the directory has it.
  bool path_ends = line[i] == 0x0D || line[i] == 0x0A;
  return path_ends || (line[i] == '\\' && State.Run.TreeMode == TreeAll);
}

bool MatchFileLine() {
  // A name ends at its first space and at the end of its field.
  const uint8_t* line = State.LineBuffer;
  char* name = State.TargetName;
  for (int i = 0; i < kNameWidth && line[i] != ' '; ++i) *name++ = static_cast<char>(line[i]);
  if (line[kExtensionColumn] != ' ') {
    *name++ = '.';
    for (int i = kExtensionColumn; i < kExtensionColumn + kExtensionWidth && line[i] != ' '; ++i)
      *name++ = static_cast<char>(line[i]);
  }
  *name = 0;
  for (size_t i = 0;; ++i) {
    if (static_cast<uint8_t>(State.TargetName[i]) != State.InputLine[i]) return false;
    if (State.InputLine[i] == 0) return true;
  }
}
