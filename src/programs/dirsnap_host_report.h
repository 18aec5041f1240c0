// DIRSNAP's host hooks: what the host drive holds that the listing cannot
// show is reported on standard error with its host path, a link back to a
// parent folder is not entered, and the count of what was left out ends
// the run. The DOS services hide these entries, so only the host can say.
// On a terminal, a progress line on standard error follows the walk.
#pragma once

#include <string>

#include "dirsnap/dirsnap.h"

namespace dirsnap_host {

// The progress line: the directories listed so far and the one being
// listed, cut to `width` columns (the directory's end is kept).
std::string ProgressLine(int directories, const std::string& directory, size_t width);

// Makes the listing on the installed host machine with the host's report,
// ends with the count of what was left out when the listing was written,
// and returns the exit code. `entries_per_pass` as for MakeListing.
dirsnap::ExitCode ListWithHostReport(uint16_t entries_per_pass = 0);

}  // namespace dirsnap_host
