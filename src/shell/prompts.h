// The drive prompt, the current-drive text and the path prompt.
#pragma once

#include "console/keyboard.h"

// Makes another drive current, or leaves it on Enter or Esc.
void DrivePrompt();
// "Current drive is " and the letter of CurrentDrive.
void ShowCurrentDrive();
// The full path prompt. While no validation is being set up, a typed path
// becomes the current directory; during one it is returned in InputLine,
// and Esc or an empty line abandons the run at the main loop.
console::LineOutcome PathPrompt();
// The "PATH > " input of the path prompt, without its explanatory lines.
console::LineOutcome PathEntry();
