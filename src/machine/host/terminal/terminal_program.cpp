/*
 * Builds the machine's configuration from the arguments after the program's name, and only then
 * takes over the terminal, so that an error is printed on the ordinary screen. The machine's
 * services are installed before the program runs.
 */
#include "machine/host/terminal/terminal_program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "machine/host/host_machine.h"
#include "machine/host/terminal/terminal_console.h"

namespace host {

int RunOnTerminal(const char* name, int argc, char** argv, void (*program)()) {
  HostMachineConfig config;
  std::string error;
  if (!ConfigFromEnvironment(std::vector<std::string>(argv + 1, argv + argc), &config, &error)) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 2;
  }
  auto console = MakeTerminalConsole(name);
  HostMachine machine(config, console.get());
  machine::Install(machine.Services());
  program();
  return 0;  // not reached: the program ends through the machine's exit
}

}  // namespace host
