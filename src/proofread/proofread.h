// The proofread: one file's signature on screen.
#pragma once

// The proofread menu, from main-menu key P.
void ProofreadMenu();
// The result screen for TargetName; in command-line mode it returns to its
// caller.
void ProofreadResult();
