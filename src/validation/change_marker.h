// The change marker of a listed file: " Changed " in red, or blinking red
// (the corrupt-file alert) when the file's date and time still read as its
// reference record says although its contents changed.
#pragma once

// FileDate and FileTime as text into StampText: "05-31-94  6:22a".
void FormatFileStamp();
// Pre: the result line stands after [NL] [A=0F] [22] and TargetName, and
// LineBuffer holds the changed file's record. Writes the closing double
// quote and the marker; leaves attribute 0B for the path that follows.
void MarkChange();
