// The canonicaliser in front of every file service, the 8.3 rule and the
// wildcard match of find first.
#include "machine/host/dos_path.h"

#include <gtest/gtest.h>

namespace {

// One row of the canonicaliser's table. The expected drive and path are compared only for rows
// with ok set, so refused rows carry 0 and "" as fillers.
struct CanonicalCase {
  const char* input;
  const char* current;  // current directory of drive C:
  bool ok;
  // A letter here, while the result holds an index: 'D' - 'A' = 3 for "d:file".
  char drive;
  const char* path;
};

TEST(DosPath, CanonicalisesAsDosDoes) {
  const CanonicalCase cases[] = {
      {"readme.txt", "\\", true, 'C', "\\README.TXT"},
      {"sub\\file.c", "\\DOS", true, 'C', "\\DOS\\SUB\\FILE.C"},
      {"/dos/x.com", "\\", true, 'C', "\\DOS\\X.COM"},
      {"\\DOS\\.\\X.COM", "\\", true, 'C', "\\DOS\\X.COM"},
      {"..\\..\\..\\ETC", "\\A", true, 'C', "\\ETC"},  // ".." at the root stays there
      {"\\..\\..", "\\", true, 'C', "\\"},
      {"d:file", "\\", true, 'D', "\\FILE"},
      {"D:\\", "\\", true, 'D', "\\"},
      {"\\DOS\\\\X", "\\", true, 'C', "\\DOS\\X"},
      {"NAME.", "\\", true, 'C', "\\NAME"},
      {"..\\x\\", "\\DOS\\SUB", true, 'C', "\\DOS\\X"},
      {"ABCDEFGH.TXT", "\\", true, 'C', "\\ABCDEFGH.TXT"},
      {"ABCDEFGHI", "\\", false, 0, ""},
      {"...", "\\", false, 0, ""},
      {"\\", "\\DOS", true, 'C', "\\"},
      {"", "\\DOS", true, 'C', "\\DOS"},
      {"LONGFILENAME.TXT", "\\", false, 0, ""},  // refused, not truncated
      {"A.TEXT", "\\", false, 0, ""},
      {"A B.TXT", "\\", false, 0, ""},
      {"A*.TXT", "\\", false, 0, ""},
      {"A.B.C", "\\", false, 0, ""},
      {".HIDDEN", "\\", false, 0, ""},
      {"CTRL\x1B[2J", "\\", false, 0, ""},
  };
  for (const CanonicalCase& c : cases) {
    std::string dirs[26];
    for (auto& d : dirs) d = "\\";
    // Only C: (index 2) gets the row's current directory; the other drives stay at their root.
    // That is why "d:file" gives \FILE whatever C: has.
    dirs[2] = c.current;
    host::CanonicalPath result = host::Canonicalize(c.input, 2, dirs);
    EXPECT_EQ(result.ok, c.ok) << c.input;
    // A refused path has no drive or path worth comparing, and a wrong ok has already been
    // reported above.
    if (!c.ok || !result.ok) continue;
    EXPECT_EQ(result.drive, c.drive - 'A') << c.input;
    EXPECT_EQ(result.path, c.path) << c.input;
  }
}

TEST(DosPath, WildcardsOnlyInTheLastComponentWhenAsked) {
  std::string dirs[26];
  for (auto& d : dirs) d = "\\";
  EXPECT_TRUE(host::Canonicalize("VALID*.REF", 2, dirs, true).ok);
  EXPECT_FALSE(host::Canonicalize("VALID*.REF", 2, dirs, false).ok);
  // Allowing wildcards does not help here: the "?" stands in a directory component, not the last
  // one.
  EXPECT_FALSE(host::Canonicalize("D?S\\X.COM", 2, dirs, true).ok);
  // A trailing backslash adds no component, so the wildcard still counts as last.
  EXPECT_TRUE(host::Canonicalize("\\DOS\\VALID*.REF\\", 2, dirs, true).ok);
  // The "." adds nothing to the path, yet it follows the wildcard, which is then no longer last.
  EXPECT_FALSE(host::Canonicalize("\\DOS\\*.*\\.", 2, dirs, true).ok);
}

TEST(DosPath, PathsLongerThanDosKeepsAreRefused) {
  std::string dirs[26];
  for (auto& d : dirs) d = "\\";
  std::string path;
  while (path.size() + 9 <= host::kMaxCanonicalPath) path += "\\ABCDEFGH";
  // Each component takes 9 characters, and the loop stops when fewer than 9 are left. This path
  // therefore fits, and one more component must exceed the limit, whatever its value.
  EXPECT_TRUE(host::Canonicalize(path.c_str(), 2, dirs).ok);
  path += "\\ABCDEFGH";
  EXPECT_FALSE(host::Canonicalize(path.c_str(), 2, dirs).ok);
}

// A host name that fits 8.3 comes back in upper case; one that does not comes back empty, never
// shortened. The refused ones have a base of 11 characters, an extension of 4, no base at all, a
// byte outside ASCII and a control character.
TEST(DosPath, ShortNamesOfHostEntries) {
  EXPECT_EQ(host::ShortNameOf("readme.txt"), "README.TXT");
  EXPECT_EQ(host::ShortNameOf("Valid1.Ref"), "VALID1.REF");
  EXPECT_EQ(host::ShortNameOf("a_b-c~1"), "A_B-C~1");
  EXPECT_EQ(host::ShortNameOf("longer-name.txt"), "");
  EXPECT_EQ(host::ShortNameOf("file.html"), "");
  EXPECT_EQ(host::ShortNameOf(".profile"), "");
  EXPECT_EQ(host::ShortNameOf("caf\xc3\xa9"), "");
  EXPECT_EQ(host::ShortNameOf("bell\x07"), "");
}

// Base and extension are matched apart, each as if padded with blanks. "*" alone leaves the
// extension blank and so misses A.TXT, while "*.*" also takes ANY. With "A?C" against AC, the "?"
// takes the C and the pattern's C then meets padding, so it fails.
TEST(DosPath, FindFirstMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"VALID*.REF", "VALID1.REF", true},
      {"VALID*.REF", "VALID.REF", true},
      {"VALID*.REF", "VALID-1.REF", true},
      {"VALID*.REF", "VALID1.RE", false},
      {"VALID*.REF", "INVALID.REF", false},
      {"VALID*.REF", "VALID1", false},
      {"*.*", "ANY", true},
      {"*.*", "A.B", true},
      {"*", "NOEXT", true},
      {"*", "A.TXT", false},
      {"A?C", "ABC", true},
      {"A?C", "AC", false},
      {"A??", "A", true},  // "?" matches the padding
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
