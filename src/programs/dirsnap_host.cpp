// DIRSNAP on the host: the drive mapping from the environment, a console
// without a screen, the listing with the host's report of what it left out,
// and the exit code as the process's.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dirsnap/dirsnap.h"
#include "machine/host/host_console.h"
#include "machine/host/host_machine.h"
#include "programs/dirsnap_host_report.h"

namespace {

// DIRSNAP reads no keys and shows no screen: it writes a file and messages.
class PlainConsole : public host::HostConsole {
 public:
  host::KeyStroke WaitKey(const host::PcScreen&) override { return host::KeyStroke{0x1B, 0x01}; }
  uint32_t Ticks(const host::PcScreen&) override { return 0; }
  void Bell() override {}
  void Working(const host::PcScreen&) override {}
  [[noreturn]] void Exit(uint8_t code, const host::PcScreen&) override { std::exit(code); }
};

}  // namespace

int main(int argc, char** argv) {
  host::HostMachineConfig config;
  std::string error;
  if (!host::ConfigFromEnvironment(std::vector<std::string>(argv + 1, argv + argc), &config,
                                   &error)) {
    std::fprintf(stderr, "dirsnap: %s\n", error.c_str());
    return 2;
  }
  PlainConsole console;
  host::HostMachine machine(config, &console);
  machine::Install(machine.Services());
  machine::Exit(dirsnap_host::ListWithHostReport());
}
