// The validation menu: the hub of the runs against a reference file, with
// the choice of reference file and the report-file setting.
#pragma once

// Shows the menu, or acts at once on a PendingKey. Ends by re-entering the
// main loop, which comes back here while InValidateMenu is not MenuOff.
[[noreturn]] void OpenValidationMenu();
