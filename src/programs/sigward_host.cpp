// SIGWARD on the host, in a terminal.
#include "machine/host/terminal/terminal_program.h"
#include "shell/sigward.h"

int main(int argc, char** argv) { return host::RunOnTerminal("sigward", argc, argv, SigwardMain); }
