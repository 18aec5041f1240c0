// The record comparison: CompareSignature and CompareAndList over an
// arbitrary record head, signature, name and path, checked against a plain
// comparison of the ten stored bytes. Each input lists its file many times,
// so the screen scrolls under long names and control bytes.
#include <cstring>
#include <string>

#include "fuzz/fuzz_drive.h"
#include "listing/line_buffer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "validation/whole_drive_run.h"

namespace {

constexpr size_t kHead = 40;
constexpr size_t kSignatureBytes = 10;
std::string input;

// Returns before the run's exit, so that its strings are freed.
void CheckComparisons() {
  fuzz::StartCore();
  memcpy(State.LineBuffer, input.data(), kHead);
  State.LineBuffer[kHead] = '\n';
  Signature signature;
  memcpy(&signature, input.data() + kHead, kSignatureBytes);
  // The rest: the name up to its first NUL, then the path.
  std::string rest = input.substr(kHead + kSignatureBytes);
  std::string name = rest.substr(0, rest.find('\0'));
  std::string path = name.size() < rest.size() ? rest.substr(name.size() + 1) : "";
  name.resize(std::min(name.size(), sizeof State.TargetName - 1));
  path = path.substr(0, path.find('\0'));
  path.resize(std::min(path.size(), sizeof State.CurrentPath - 1));
  memcpy(State.TargetName, name.c_str(), name.size() + 1);
  memcpy(State.CurrentPath, path.c_str(), path.size() + 1);

  uint8_t stored[kSignatureBytes];
  for (size_t i = 0; i < 5; ++i) {
    uint16_t word = i == 0   ? signature.ChecksumA
                    : i == 1 ? signature.ChecksumB
                             : signature.Length[i - 2];
    stored[2 * i] = static_cast<uint8_t>(word);
    stored[2 * i + 1] = static_cast<uint8_t>(word >> 8);
  }
  bool same = memcmp(stored, input.data() + 13, kSignatureBytes) == 0;
  for (uint16_t round = 1; round <= 30; ++round) {
    State.Run.Signature = signature;
    fuzz::Check(CompareSignature() == same, "CompareSignature differs from the model");
    CompareAndList(false);
    fuzz::Check(State.Run.ChangedCount == (same ? 0 : round), "ChangedCount is wrong");
    Signature zero;
    fuzz::Check(memcmp(&State.Run.Signature, &zero, sizeof zero) == 0, "Signature not cleared");
    fuzz::Check(strcmp(State.TargetName, name.c_str()) == 0, "TargetName changed");
  }
}

void Compare() {
  CheckComparisons();
  machine::Exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHead + kSignatureBytes) return 0;
  input.assign(reinterpret_cast<const char*>(data), size);
  headless::RunResult result = fuzz::RunOnDrive(Compare);
  fuzz::Check(result.exited, "the comparison left the run");
  return 0;
}
