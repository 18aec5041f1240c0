// Validation runs 2 and 3: one directory or tree (optionally mapped onto
// another place of the drive), and one single file. Both read the
// reference file only as far as they need.
#pragma once

// Run 2. Ends at the main loop: with the summary when it ended inside its
// tree, else after its own message; a rejected relative path leaves the
// pending key "2" to start it again.
[[noreturn]] void RunDirectoryTree();
// Run 3. Ends at the main loop after its verdict.
[[noreturn]] void RunSingleFile();
// Run 2's second path, the reference file's view of the first one. Returns
// only when it is accepted, with it in InputLine and RelativeMode on.
void EnterRelativePath();
