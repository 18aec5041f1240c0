// The terminal face of the host machine: the PC screen drawn with ncursesw
// and terminal input decoded into PC keys.
#pragma once

#include <memory>
#include <string>

#include "machine/host/host_console.h"

namespace host {

// Starts the terminal for `program` (its name, for messages). The terminal
// is restored on every way out: the program's exit, Ctrl+C, SIGTERM and
// SIGHUP; the program's last screen stays in the terminal's scrolling text.
// Without a terminal on standard input and output the program ends with
// code 2 and a message.
std::unique_ptr<HostConsole> MakeTerminalConsole(const std::string& program);

}  // namespace host
