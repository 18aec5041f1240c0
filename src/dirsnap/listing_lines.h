// The lines of DIR_FILS.LST, column by column, as the listing reader takes
// them: directory lines ("Directory of C:\PATH" from column 0), entry lines
// (name 0-7, extension 9-11, "<DIR>" or the size ending at column 25, the
// date from column 27, the time in columns 37 to 42), and the lines that
// the reader skips (volume and count lines begin with a space). Pure
// formatting into a fixed line; every line ends with CR LF.
//
// Part of the freestanding core.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/machine.h"

namespace dirsnap {

// The longest path from the root that a directory line may carry: the
// listing reader keeps it, with its zero byte, in 200 bytes.
constexpr size_t kMaxPathLength = 199;

// One line being built. 256 bytes hold the longest directory line
// ("Directory of " + "C:" + 199 path bytes + CR LF).
struct ListingLine {
  char text[256];
  uint16_t length;
};

// A file's DOS date and time as the validation compares them: mm-dd-yy, one
// space, the hour in two columns without a leading zero (0 to 11 "a", 12 "p",
// 13 to 23 as 1 to 11 "p"), ":", two-digit minutes and the letter. Years
// 2000 on write y - 20, so 2100 on take three digits. Zero-terminated;
// returns the length (15, or 16 with a three-digit year).
uint16_t FormatFileStamp(uint16_t date, uint16_t time, char text[20]);

// `value` in decimal with "," between groups of three digits; 0 is "0".
// Zero-terminated; returns the length (at most 26).
uint16_t FormatGrouped(uint64_t value, char text[28]);

// The line of a directory entry: a file with its size, or a subdirectory
// (the Directory bit; also "." and "..") with "<DIR>" at column 13; then the
// date at column 27 and the time at columns 37 to 42. A size of up to
// 4,294,967,295 (13 characters) fills columns 13 to 25 at most, so the
// time's LF always stands in column 44.
void EntryLine(const machine::FindData& entry, ListingLine* line);

// "Directory of X:" and the path ("\" for the root), from column 0.
void DirectoryLine(char drive_letter, const char* path, ListingLine* line);

// " Volume in drive X is LABEL", or " has no label" for an empty label.
void VolumeLine(char drive_letter, const char* label, ListingLine* line);

// A directory's count: a space, the file count right-aligned to column 8,
// " file(s)", the bytes right-aligned to column 31, " bytes".
void CountLine(uint32_t files, uint64_t bytes, ListingLine* line);

// A line of `text` as it stands (an empty text gives the empty line).
void TextLine(const char* text, ListingLine* line);

}  // namespace dirsnap
