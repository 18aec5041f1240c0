#include "proofread/proofread.h"

// Not built yet: both return at once.
void ProofreadMenu() {}
void ProofreadResult() {}
