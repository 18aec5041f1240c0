// DOSKEYS.COM: a DOS-side check of KEYDRIVE's key waits inside DOS. It
// reads five keys through DOS (08h, which reads the keyboard through
// INT 16h while DOS is active) and echoes each with DOS 02h, then reads one
// through the BIOS (INT 16h from its own code) and ends with that key's
// character as its exit code. KEYDRIVE must record the waits inside DOS
// without calling DOS there, and write them at the BIOS wait.
#include <cstdint>

#include "machine/dos/dos_machine.h"
#include "machine/dos/interrupts.h"
#include "machine/machine.h"

extern "C" [[noreturn]] void ProgramMain() {
  machine::Install(dos::Services());
  for (int i = 0; i < 5; ++i) {
    dos::Registers r;
    r.ax = 0x0800;
    dos::CallDos(r);
    machine::CharacterOutput(static_cast<uint8_t>(r.ax));
  }
  uint8_t character;
  uint8_t scan;
  machine::ReadKey(&character, &scan);
  machine::Exit(character);
}
