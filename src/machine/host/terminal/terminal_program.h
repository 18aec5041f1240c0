// The host entry of a full-screen program: the drive mapping from the
// environment, the terminal console, then the program on that machine.
#pragma once

namespace host {

// Runs `program` (which ends through the machine's exit) for `name` with
// the command line of `argc` and `argv`. Returns only when the drive mapping
// is wrong, with the exit code to end with.
int RunOnTerminal(const char* name, int argc, char** argv, void (*program)());

}  // namespace host
