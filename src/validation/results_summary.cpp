#include "validation/results_summary.h"

// Not built yet: no run can end while the runs do not exist.
void ShowResults() {}
