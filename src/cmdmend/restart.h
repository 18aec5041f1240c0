// CMDMEND's restart point: every outcome of the repair, failure or success,
// goes back to it, from whatever depth it has reached. The single pass
// records it once (setjmp); ReturnToRestartPoint jumps there (longjmp),
// discarding every frame in between without running anything of them.
//
// The rule that makes this sound: every frame that may lie between the
// restart point and a call of ReturnToRestartPoint holds only trivially
// destructible objects (no destructor would run), and nothing of an
// abandoned operation is resumed. The restart point closes the files that
// the state marks open and ends the program.
#pragma once

namespace cmdmend {

[[noreturn]] void ReturnToRestartPoint();

}  // namespace cmdmend
