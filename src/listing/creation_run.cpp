#include "listing/creation_run.h"

// Not built yet: returns at once, and the main loop shows the main menu.
void RunCreation() {}
