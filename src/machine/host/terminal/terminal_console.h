// The terminal face of the host machine: the PC screen drawn with ncursesw
// and terminal input decoded into PC keys.
#pragma once

#include <memory>
#include <string>

#include "machine/host/host_console.h"

namespace host {

// Starts the terminal for `program` (its name, for messages). The terminal
// is restored on every way out: the program's exit, Ctrl+C and SIGTERM.
std::unique_ptr<HostConsole> MakeTerminalConsole(const std::string& program);

}  // namespace host
