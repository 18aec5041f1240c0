// The results summary after a validation or creation run: the last page,
// the space-bar prompt, then the four counts (and the report's end).
#pragma once

// Shows the summary of a run that has just ended; returns at once when no
// run is marked.
void ShowResults();
// "<<<<< Press space bar for report >>>>>" two rows lower, until the space
// bar; Esc writes the prompt again.
void AwaitReportKey();
