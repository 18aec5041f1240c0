#include "validation/validation_menu.h"

// Not built yet: returns at once, and the main loop shows the main menu.
void OpenValidationMenu() {}
