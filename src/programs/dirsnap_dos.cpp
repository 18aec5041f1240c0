// DIRSNAP on MS-DOS: the DOS machine, then the program itself. The
// start-up code (src/machine/dos/start.S) calls ProgramMain.
#include "dirsnap/dirsnap.h"
#include "machine/dos/dos_machine.h"

extern "C" [[noreturn]] void ProgramMain() {
  machine::Install(dos::Services());
  dirsnap::DirsnapMain();
}
