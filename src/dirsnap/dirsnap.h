// DIRSNAP: writes DIR_FILS.LST, the listing of a whole drive from which
// SIGWARD creates a reference file, in the current directory.
//
//   dirsnap       lists the current drive from its root
//   dirsnap X:    lists drive X:
//
// The listing: a volume line; then for every directory, its parent before
// it and each subdirectory's whole tree in turn after it (depth first, in
// name order), a directory line, an empty line, "." and ".." (not in the
// root), one line for each entry in name order (hidden and system entries
// too), a count line and an empty line; at the end the total. The columns
// are those of listing_lines.h.
//
// Exit codes: 0 the listing was written; 1 the command line names no drive
// that exists; 2 the listing could not be created or written (an incomplete
// one is deleted); 3 not enough memory. Messages go to standard error
// (handle 2), a one-line summary to standard output (handle 1).
//
// Part of the freestanding core.
#pragma once

#include <cstdint>

namespace dirsnap {

enum ExitCode : uint8_t {
  ExitListed = 0,
  ExitBadDrive = 1,
  ExitNotWritten = 2,
  ExitNoMemory = 3,
};

// What a back end adds to the walk. Either may be null.
struct WalkHooks {
  // After a directory's lines have been put out; `directory` is its full
  // path ("C:\" or "C:\DOS\SUB"). A back end reports there what it holds that
  // the DOS services do not show.
  void (*directory_listed)(const char* directory);
  // Before the walk enters `directory`; false leaves its tree out (its entry
  // line in the parent stays).
  bool (*may_enter)(const char* directory);
};

// Makes the listing from the command tail on the installed machine and
// returns the exit code; the caller ends the program with it.
// `entries_per_pass` bounds the entries sorted at once (0: as many as the
// 64 KB block holds); tests make it small to list directories in passes.
ExitCode MakeListing(const WalkHooks& hooks, uint16_t entries_per_pass = 0);

// "dirsnap: " and the texts, CR LF, on standard error.
void WriteMessage(const char* text, const char* detail = "");

// The program on a machine without hooks (DOS): the listing, then the exit.
[[noreturn]] void DirsnapMain();

}  // namespace dirsnap
