// The listing grammar and the directory walk, shared by the creation run and
// the validation runs: a directory line makes its directory the current
// directory, a file line names a file of it, which is opened and signed.
//
// Lines outside the listing's format are rejected without reading or
// writing outside LineBuffer, CurrentPath and TargetName:
// - a directory line whose path is empty, does not fit CurrentPath (199
//   characters), or names a drive (holds ":") counts as a missing directory,
//   so that its file lines are never signed in another directory;
// - a file line whose LF stands before column 13, or whose name or
//   extension is not ended by a space within its field (columns 1 to 8,
//   10 to 12), is skipped like the other lines that name no file.
#pragma once

#include <cstdint>

enum class LineResult : uint8_t {
  Skip,              // the line is not used
  DirectoryEntered,  // a directory line; its directory is now current
  FileSigned,        // a file line; the file's signature is in Signature
};

// Handles the line in LineBuffer. A missing directory is counted and listed
// and, except in a narrow validation run (Skip), passed over up to the next
// directory line, which is then handled in its place. May re-enter the main
// loop (the page-full prompt, or the end of the file while passing over).
LineResult ClassifyLine();
// Reads lines until a directory line is in LineBuffer: text mode while a
// creation is under way, record mode otherwise. At the end of the file a
// creation's waiting output is written out; then the main loop is
// re-entered.
void SkipToNextDirectory();
