// SIGWARD on MS-DOS: the DOS machine, then the program itself. The
// start-up code (src/machine/dos/start.S) calls ProgramMain.
#include "machine/dos/dos_machine.h"
#include "shell/sigward.h"

extern "C" [[noreturn]] void ProgramMain() {
  machine::Install(dos::Services());
  SigwardMain();
}
