// The report file: the results of a validation run, written under the probe
// name "Z1Y2X3W4.TTT" in the report's directory and given the chosen name
// when the run's summary is complete.
//
// Screen rows become report lines by the row rule: a row's characters up
// to its first pair of adjacent spaces (the first one kept), then CR LF.
#pragma once

// The first step of runs 1 and 2: asks for the report's name and creates
// the probe file. Does nothing while ReportToFile is off; Esc switches it
// off. When the probe file cannot be created it ends at the main loop.
void SetUpReport();
// Whether this run's report is still being written: set up, and not closed
// by a failed write.
bool ReportInProgress();
// Appends row 2 and the rows after it up to the first that begins with a
// space, blinking characters upper-cased; a row after one filled to its last
// column is a result's rest (or, blank, passed over), not the end. Writes the block out from 60000
// bytes on. Does nothing unless a report is in progress.
void CapturePage();
// Pre: the summary screen is complete. Appends an empty line and rows 0 to
// 19, writes and closes the report, gives it the chosen name and says so.
void FinishReport();
