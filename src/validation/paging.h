// Result paging and the standby screens: result lines stop at row 21 for
// the page prompt, or go to the report file when one is being written.
#pragma once

// Called after every result line. Returns at once above row 21; otherwise
// captures the page into the report or shows the page prompt, whose Esc
// ends the run at the main loop.
void CheckPageFull();
// "Please standby (May take several minutes)...." on row 0.
void ShowStandby();
// "Please standby......" on row 0.
void ShowShortStandby();
