// Re-entering the main loop, the program's single recovery point.
//
// Every operation ends by re-entering the main loop: when it has finished,
// and also when it abandons its work (Esc, or an error message and a key),
// from whatever depth it has reached. The main loop records its recovery
// point once; ReenterMainLoop jumps back to it (longjmp), discarding every
// frame in between without running anything of them.
//
// The rule that makes this sound: every frame that may lie between the main
// loop and a call of ReenterMainLoop holds only trivially destructible
// objects (no destructor would run), and nothing of an abandoned operation
// is resumed. The main loop resets all it relies on: the screen, the open
// files, the current path and the run state.
#pragma once

[[noreturn]] void ReenterMainLoop();
