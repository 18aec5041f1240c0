// The shared drive and run of the fuzz targets.
#include "fuzz/fuzz_drive.h"

#include "console/writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"

namespace fuzz {

headless::Scenario& Drive() {
  static headless::Scenario drive;  // its folder goes at the process's exit
  return drive;
}

headless::RunResult RunOnDrive(void (*body)(), const std::string& keys) {
  headless::Scenario& drive = Drive();
  if (!keys.empty()) drive.Keys(keys);
  return drive.Run(body);
}

void StartCore() {
  State = ProgramState{};
  console::DetectAdapter();
  machine::AllocateBlock(4096, &State.ReadBlock);
  machine::AllocateBlock(4096, &State.OutputBlock);
  machine::AllocateBlock(4096, &State.ListBlock);
  machine::AllocateBlock((30000 + 15) / 16, &State.WindowBlock);
  machine::FillBlock(State.ListBlock, 0, 0, 64000);
  State.CurrentPath[0] = '\\';
}

}  // namespace fuzz
