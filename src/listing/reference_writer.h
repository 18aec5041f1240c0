// The reference file's output machinery and its date and time.
#pragma once

// Closes the output file, if one is open.
void CloseOutput();
// Opens `name` read-only, reads its date and time into FileDate and
// FileTime and closes it. Shows nothing.
bool ReadFileStamp(const char* name);
// Gives ReferenceName the date and time in FileDate and FileTime; rings the
// bell when the file cannot be opened.
bool StampReferenceFile();
// The main loop's stamping: when StampPending is set, the listing's date and
// time go onto the new reference file.
void StampNewReferenceFile();
