// The typed path of the narrow runs, and matching it against the lines of
// the reference file.
#pragma once

// InputLine in place: letters upper-cased; a "\*" sets TreeMode to TreeAll
// and cuts the path at its "\". Any other "*" rings the bell: false.
bool NormalizePath();
// The directory line in LineBuffer (its path from column 15 to the CR, or
// to the LF of a line without one) against InputLine: the same path, or
// under TreeAll a directory below it.
bool MatchDirectoryLine();
// Builds TargetName from the record in LineBuffer and compares it with
// InputLine, byte for byte.
bool MatchFileLine();
