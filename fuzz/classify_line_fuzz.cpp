// ClassifyLine over arbitrary lines, as the programs reach it: the input is a
// listing for a creation run (text mode) or a reference file for validation
// run 1 with a report or the narrow runs (record mode), on a small drive
// whose files and directories the lines may name. The run must end at its
// summary or a message, never outside a buffer, with every file closed and
// the drive's own files untouched.
#include <string>

#include "fuzz/fuzz_drive.h"
#include "shell/sigward.h"

namespace {

struct Mode {
  const char* file;  // where the input goes
  const char* keys;  // the run, then space bars for its pages
};

// Creation; run 1 with a report; run 2 on a typed directory tree; run 5 on
// a typed file; run 1 ignoring missing files.
constexpr Mode kModes[] = {
    {"DIR_FILS.LST", "CB1{Enter}"},
    {"VALID1.REF", "V{Enter}51\\REPORT.TXT{Enter}B"},
    {"VALID1.REF", "V{Enter}2B\\DOS\\*{Enter}"},
    {"VALID1.REF", "V{Enter}3B\\DOS{Enter}B.COM{Enter}"},
    {"VALID1.REF", "TV{Enter}1B"},
};

void LayDrive() {
  headless::Scenario& drive = fuzz::Drive();
  drive.WriteFile("A.TXT", "abc");
  drive.WriteFile("DOS/B.COM", std::string(3000, 'b'));
  drive.WriteFile("DOS/SUB/C", "");
  drive.MakeDirectory("EMPTY");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool laid = (LayDrive(), true);
  (void)laid;
  const Mode& mode = kModes[data[0] % (sizeof kModes / sizeof kModes[0])];
  headless::Scenario& drive = fuzz::Drive();
  std::string contents(reinterpret_cast<const char*>(data + 1), size - 1);
  drive.WriteFile(mode.file, contents);
  std::string keys = std::string(mode.keys) + std::string(40, ' ') + "{Esc}{Esc}X";
  headless::RunResult result = fuzz::RunOnDrive(SigwardMain, keys);
  if (result.exited) fuzz::Check(result.open_handles == 0, "a handle stays open at the exit");
  fuzz::Check(drive.ReadFile("A.TXT") == "abc", "a signed file was changed");
  fuzz::Check(drive.ReadFile("DOS/B.COM") == std::string(3000, 'b'), "a signed file was changed");
  // What a run may make: the reference file, the report and its probe.
  for (const char* made : {"VALID1.REF", "DIR_FILS.LST", "REPORT.TXT", "Z1Y2X3W4.TTT"})
    if (drive.Exists(made)) std::remove(drive.HostPath(made).c_str());
  return 0;
}
