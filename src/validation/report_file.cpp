#include "validation/report_file.h"

// Not built yet: no report is written while the report setup does not
// exist, so nothing can reach this.
void CapturePage() {}
