// The buffered line reader for the listing and the reference files.
#pragma once

// Closes the file being read, if one is open.
void CloseList();
