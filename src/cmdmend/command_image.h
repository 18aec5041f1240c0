// The repair of COMMAND.COM in the current directory: load its image, patch
// the subdirectory search, write the patched copy and swap it in, keeping the
// old file as COMMAND.BAK.
#pragma once

namespace cmdmend {

// Load, patch and save, in that order. Every outcome, failure or success,
// ends at the restart point; a failure first shows its message after the
// bell.
[[noreturn]] void RepairCommandFile();

// Closes COMMAND.COM and COMMAND.$$$ where they are marked open; for the
// restart point.
void CloseFixerFiles();

}  // namespace cmdmend
