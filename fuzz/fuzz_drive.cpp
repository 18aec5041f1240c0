// The shared drive and run of the fuzz targets.
#include "fuzz/fuzz_drive.h"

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

}  // namespace fuzz
