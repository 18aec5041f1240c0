// CMDMEND on the host: the drive mapping from the environment, the terminal
// console, then the program itself.
#include <cstdio>
#include <string>
#include <vector>

#include "cmdmend/cmdmend.h"
#include "machine/host/host_machine.h"
#include "machine/host/terminal/terminal_console.h"

int main(int argc, char** argv) {
  host::HostMachineConfig config;
  std::string error;
  if (!host::ConfigFromEnvironment(std::vector<std::string>(argv + 1, argv + argc), &config,
                                   &error)) {
    std::fprintf(stderr, "cmdmend: %s\n", error.c_str());
    return 2;
  }
  auto console = host::MakeTerminalConsole("cmdmend");
  host::HostMachine machine(config, console.get());
  machine::Install(machine.Services());
  CmdmendMain();
}
