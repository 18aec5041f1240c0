// The creation run: a reference file made from "DIR_FILS.LST".
#pragma once

// Returns to the main loop in every case.
void RunCreation();
