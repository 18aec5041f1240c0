// CMDMEND: the command-interpreter fixer.
#pragma once

// Runs CMDMEND on the installed machine. Ends through the machine's exit.
[[noreturn]] void CmdmendMain();
