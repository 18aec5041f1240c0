// CMDMEND on the host, in a terminal.
#include "cmdmend/cmdmend.h"
#include "machine/host/terminal/terminal_program.h"

int main(int argc, char** argv) { return host::RunOnTerminal("cmdmend", argc, argv, CmdmendMain); }
