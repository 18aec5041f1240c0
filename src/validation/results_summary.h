// The results summary after a validation or creation run.
#pragma once

// Shows the summary of a run that has just ended; returns at once when no
// run is marked.
void ShowResults();
