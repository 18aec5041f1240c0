// The creation run: main-menu key C makes a reference file from the listing
// "DIR_FILS.LST" of the current directory.
#pragma once

// The Create menu and, on B, the run. Returns (or re-enters the main loop)
// in every case; the main loop then shows the results and stamps the file.
void RunCreation();
