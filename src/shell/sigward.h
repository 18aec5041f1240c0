// SIGWARD's entry: start-up, the main loop and the exit.
#pragma once

#include <cstdint>

// Runs SIGWARD on the installed machine. Ends through the machine's exit.
[[noreturn]] void SigwardMain();
// SigwardMain with `feature` run once, on the first pass, as if its main-menu
// key had been pressed: tests follow a feature's ways out to the main loop.
[[noreturn]] void SigwardMainWith(void (*feature)());

// Step E: the screen cleared in attribute 07h, the cursor on row 2, and the
// program ended with return code 0.
[[noreturn]] void ExitSigward();

// The credit line of the main menu and the proofread screen.
void WriteCreditLine();
