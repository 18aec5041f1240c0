// The proofread: one file's signature on screen, with no reference file.
// Menu mode (main-menu key P) proofreads file after file; command-line mode
// (QuickProofread not None) shows one result screen and returns.
#pragma once

// The proofread menu, from main-menu key P. Returns only after a read
// error; every other way out re-enters the main loop.
void ProofreadMenu();
// The result screen for TargetName. In menu mode it goes on with the
// proofread menu; in command-line mode it returns to its caller.
void ProofreadResult();
