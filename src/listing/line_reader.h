// The buffered line reader for the listing and the reference files: one
// file at a time, read in windows of 30000 bytes, one line at a time into
// LineBuffer. Text mode ends a line at its first LF; record mode takes a
// record's first 40 bytes whatever they hold (its signature may contain 0Ah
// and 0Dh) and ends it at the first LF after them.
//
// A delivered line always ends with an LF inside LineBuffer; the bytes after
// that LF are left over from earlier lines and mean nothing (a text line of
// its LF alone has column 1 cleared, so that its kind is not the earlier
// line's). A line longer
// than LineBuffer is cut: its first 262 bytes are kept and CR LF end it.
#pragma once

#include <cstdint>

constexpr uint16_t kWindowSize = 30000;
// The bytes of a record that record mode takes whatever they hold.
constexpr uint16_t kRecordHead = 40;

// Opens `name` read-only for reading from its start; reads nothing (call
// FillWindow before the first line). Shows nothing on failure.
bool OpenList(const char* name);
// Reads the next window. A failed read (or no open file) rings the bell,
// shows "Error reading list/reference file, aborted ", waits for a key and
// re-enters the main loop; so it returns only on success.
void FillWindow();
// Closes the file being read, if one is open.
void CloseList();
// The next line in text mode into LineBuffer; false at the end of the file
// (a last line without LF is never delivered).
bool NextTextLine();
// The next line in record mode into LineBuffer; false at the end of the file.
bool NextRecordLine();
