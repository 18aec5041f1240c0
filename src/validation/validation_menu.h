// The validation menu: the hub of the runs against a reference file.
#pragma once

// Ends by re-entering the main loop.
void OpenValidationMenu();
