// scenario_replay: plays a scenario file in the headless machine and lays
// out everything the DOSBox check (tests/e2e/dos_scenarios.sh) needs to
// play it again on MS-DOS and compare.
//
//   scenario_replay SCENARIO.scn OUT     writes into the folder OUT:
//     dos/            the drive before the run (DOSBox's C:)
//     harness/KEYS.BIN  the keys for KEYDRIVE
//     command         the DOS command line ("SIGWARD.COM tail")
//     keydrive        KEYDRIVE's options
//     machine         DOSBox's machine type (the display adapter)
//     host/           the drive after the headless run
//     host.screens    the screens at the key waits, as KEYDRIVE records them
//     host.last       the screen the run ended with
//     host.result     "exited CODE" or "waiting"
//   scenario_replay --bases HOST DOS SCENARIO.scn OUT   the same, on drives
//     that start as copies of the folders HOST (headless) and DOS (DOSBox):
//     a file one build made is then played on the other
//   scenario_replay --dump SCENARIO.scn  prints the headless screens
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "machine/headless/scenario.h"
#include "support/scenario_file.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

int Dump(const std::string& file) {
  scenario_file::ScenarioFile scenario = scenario_file::Load(file);
  headless::Scenario drive;
  headless::RunResult result = scenario_file::Play(scenario, drive);
  for (size_t i = 0; i < result.screens.size(); ++i)
    std::cout << "=== screen " << i << "\n" << result.screens[i].Dump();
  std::cout << "=== last ("
            << (result.exited ? "exited " + std::to_string(result.exit_code)
                              : std::string("waiting"))
            << ")\n"
            << result.last.Dump();
  for (const std::string& problem : scenario_file::Check(scenario, result, drive))
    std::cout << "PROBLEM " << problem << "\n";
  return 0;
}

void CopyFolder(const std::string& from, const std::string& to) {
  if (!from.empty())
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

int Replay(const std::string& file, const fs::path& out, const std::string& host_base = "",
           const std::string& dos_base = "") {
  scenario_file::ScenarioFile scenario = scenario_file::Load(file);
  fs::remove_all(out);
  fs::create_directories(out / "dos");
  fs::create_directories(out / "harness");
  CopyFolder(dos_base, (out / "dos").string());
  scenario_file::LayOut(scenario, (out / "dos").string());
  Write(out / "harness" / "KEYS.BIN", scenario_file::KeydriveKeys(scenario));
  Write(out / "command",
        scenario.program + ".COM" + (scenario.tail.empty() ? "" : " " + scenario.tail));
  Write(out / "keydrive", scenario.keydrive_options);
  Write(out / "machine", scenario_file::DosboxMachine(scenario));
  if (!scenario.host_only.empty()) Write(out / "host-only", scenario.host_only);

  headless::Scenario drive;
  CopyFolder(host_base, drive.Root());
  headless::RunResult result = scenario_file::Play(scenario, drive);
  std::string screens;
  for (const headless::Screen& screen : result.screens)
    screens += scenario_file::KeydriveRecord(screen);
  Write(out / "host.screens", screens);
  Write(out / "host.last", scenario_file::KeydriveRecord(result.last));
  Write(out / "host.result",
        result.exited ? "exited " + std::to_string(result.exit_code) : std::string("waiting"));
  fs::copy(drive.Root(), out / "host", fs::copy_options::recursive);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--dump") return Dump(argv[2]);
    if (argc == 3) return Replay(argv[1], argv[2]);
    if (argc == 6 && std::string(argv[1]) == "--bases")
      return Replay(argv[4], argv[5], argv[2], argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "scenario_replay: %s\n", error.what());
    return 1;
  }
  std::fprintf(
      stderr, "usage: scenario_replay [--bases HOST DOS] SCENARIO.scn OUT | --dump SCENARIO.scn\n");
  return 2;
}
