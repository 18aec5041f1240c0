#include "cmdmend/cmdmend.h"

#include "machine/machine.h"

// Not built yet: the program starts and ends.
void CmdmendMain() { machine::Exit(0); }
