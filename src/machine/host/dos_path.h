// DOS names on the host: the canonicaliser that stands in front of every file
// and directory service, the 8.3 name rule and the wildcard match of DOS
// find first. Pure functions, no file system access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The longest canonical path kept ("\" and components), without drive.
constexpr size_t kMaxCanonicalPath = 255;

// A name of 1 to 8 characters with an optional point and 1 to 3 characters
// of extension, from the characters DOS allows in names; upper case only.
// With `wildcards`, "*" and "?" are allowed too.
bool IsValidShortName(const std::string& name, bool wildcards = false);

// The DOS spelling of a host directory entry: upper case, or empty when the
// entry is not a valid 8.3 name (such entries are invisible to the programs).
std::string ShortNameOf(std::string_view host_name);

struct CanonicalPath {
  bool ok = false;
  uint8_t drive = 0;  // 0 = A
  std::string path;   // "\" or "\DIR\NAME", upper case
};

// Resolves `input` as DOS would: an optional "X:" prefix, "\" or "/" as
// separators, a relative path taken from the drive's current directory
// (`current_directories[drive]`, "\..." without drive), "." dropped, ".."
// going up and staying at the root, letters upper-cased. Every component must
// be a valid 8.3 name; with `wildcards` the last one may hold "*" and "?".
// Names longer than 8.3 are refused rather than truncated, so a typed name
// never silently reaches another file.
CanonicalPath Canonicalize(const char* input, uint8_t current_drive,
                           const std::string (&current_directories)[26], bool wildcards = false);

// DOS find-first matching: both names are spread into an 8-character name
// and a 3-character extension field; "*" fills the rest of its field with
// "?", and "?" matches any character, the padding included.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

}  // namespace host
