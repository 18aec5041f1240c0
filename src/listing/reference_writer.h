// The reference file's output machinery and its date and time: records made
// from signed file lines, lines gathered in OutputBlock and written out in
// pieces of 64000 bytes or more, the name prompt that creates a new
// reference file, and the listing's date and time put onto it.
//
// A reference file is the listing's directory lines and file lines in
// listing order, each file line carrying its file's signature in columns
// 13 to 22: ChecksumA, ChecksumB and the three words of Length, low byte
// first. No header, no trailer.
#pragma once

#include <cstdint>

// The output block is written out once this many bytes wait in it.
constexpr uint16_t kOutputFlushLevel = 64000;

// Turns the signed file line in LineBuffer into a record: the signature into
// columns 13 to 22, LineIsRecord set, Signature cleared. A line whose LF
// stands before column 40 is first padded with spaces before its line end
// (CR LF, or LF alone), so that the record's LF is at column 40 or later and
// record mode reads it back whole.
void MakeRecord();
// Appends the line in LineBuffer (a record when LineIsRecord is set, which
// it clears) to OutputBlock; writes the block out at 64000 bytes or more and
// changes back to CurrentPath.
void AppendLine();
// Writes the waiting bytes out and empties the block. A failed or short
// write closes the file, shows "Error writing to file " and re-enters the
// main loop.
void FlushOutput();
// Closes the output file, if one is open. False when the close failed: DOS
// records a file's size when it is closed, so the file may lack what was
// written to it.
bool CloseOutput();
// The regular end of an output file: the waiting bytes written out and the
// file closed. A failed close is reported like a failed write.
void FinishOutput();
// Creates (or empties) `name` as the output file with an empty block. On
// failure shows "Error creating file " and re-enters the main loop.
void CreateOutputFile(const char* name);
// The new reference file's name prompt. Returns only with the file created
// and open; Esc, an empty line or a failure re-enters the main loop.
void PromptReferenceName();
// Opens `name` read-only, reads its date and time into FileDate and
// FileTime and closes it. Shows nothing.
bool ReadFileStamp(const char* name);
// Gives ReferenceName the date and time in FileDate and FileTime; rings the
// bell when the file cannot be opened.
bool StampReferenceFile();
// The main loop's stamping: when StampPending is set, the listing's date and
// time go onto the new reference file.
void StampNewReferenceFile();
