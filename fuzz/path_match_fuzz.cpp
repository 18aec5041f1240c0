// NormalizePath, MatchDirectoryLine and MatchFileLine over an arbitrary typed
// path (up to 159 bytes and its NUL, as the line editor gives it) and an
// arbitrary line (with its LF, as the line reader gives it), each checked
// against a plain model.
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "fuzz/fuzz_drive.h"
#include "listing/line_buffer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "validation/path_matching.h"

namespace {

std::string typed;
std::string line;

// The typed path after NormalizePath, or false when it rings the bell.
bool ModelNormalize(std::string path, std::string* out, bool* tree_all) {
  *tree_all = false;
  for (size_t i = 0; i < path.size(); ++i) {
    path[i] = static_cast<char>(console::UpperCase(static_cast<uint8_t>(path[i])));
    if (path[i] != '*') continue;
    if (i == 0 || path[i - 1] != '\\') return false;
    *tree_all = true;
    path.resize(i - 1);
    break;
  }
  *out = path;
  return true;
}

// The name the record's fields give: up to 8 characters to the first space,
// and a point and up to 3 when column 9 holds no space.
std::string ModelFileName(const std::string& record) {
  std::string name;
  for (size_t i = 0; i < 8 && record[i] != ' '; ++i) name += record[i];
  if (record[9] != ' ') {
    name += '.';
    for (size_t i = 9; i < 12 && record[i] != ' '; ++i) name += record[i];
  }
  return name;
}

// Returns before the run's exit, so that its strings are freed.
void CheckMatches() {
  fuzz::StartCore();
  memcpy(State.InputLine, typed.data(), typed.size());
  State.InputLine[typed.size()] = 0;
  memcpy(State.LineBuffer, line.data(), line.size());

  std::string normal;
  bool tree_all = false;
  bool model_ok = ModelNormalize(typed, &normal, &tree_all);
  bool ok = NormalizePath();
  fuzz::Check(ok == model_ok, "NormalizePath differs from the model");
  if (!ok) return;
  fuzz::Check(strlen(reinterpret_cast<const char*>(State.InputLine)) == normal.size() &&
                  memcmp(State.InputLine, normal.data(), normal.size()) == 0,
              "the normalized path differs from the model");
  fuzz::Check((State.Run.TreeMode == TreeAll) == tree_all, "TreeMode differs from the model");

  std::string path = line.substr(15);
  char after = path[normal.size()];
  bool path_ends = after == '\r' || after == '\n';
  bool directory =
      path.compare(0, normal.size(), normal) == 0 && (path_ends || (after == '\\' && tree_all));
  fuzz::Check(MatchDirectoryLine() == directory, "MatchDirectoryLine differs from the model");
  // A NUL in the fields ends the name as C text.
  std::string name = ModelFileName(line).c_str();
  bool file = name == std::string(normal.c_str());
  fuzz::Check(MatchFileLine() == file, "MatchFileLine differs from the model");
  fuzz::Check(name == State.TargetName, "TargetName differs from the model");
}

void Match() {
  CheckMatches();
  machine::Exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The typed path up to the first NUL, the line after it.
  const uint8_t* nul = static_cast<const uint8_t*>(memchr(data, 0, size));
  size_t typed_length = nul ? static_cast<size_t>(nul - data) : size;
  if (typed_length > sizeof State.InputLine - 1) typed_length = sizeof State.InputLine - 1;
  typed.assign(reinterpret_cast<const char*>(data), typed_length);
  size_t rest = nul ? static_cast<size_t>(data + size - nul - 1) : 0;
  line.assign(reinterpret_cast<const char*>(nul ? nul + 1 : data + size), rest);
  line.resize(kLineCapacity, ' ');
  // The reader's contract: an LF within the buffer.
  if (line.find('\n') == std::string::npos) line[kLineCapacity - 1] = '\n';
  headless::RunResult result = fuzz::RunOnDrive(Match);
  fuzz::Check(result.exited, "the match left the run");
  return 0;
}
