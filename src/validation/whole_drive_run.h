// Validation run 1, the whole drive, and what all runs share: comparing a
// signed file with its reference record and listing a changed one.
#pragma once

// Every record of the reference file. Ends at the main loop.
[[noreturn]] void RunWholeDrive();
// Signature against the stored signature of the record in LineBuffer
// (columns 13 to 22: five words, low byte first). True when all are equal.
bool CompareSignature();
// Pre: ClassifyLine gave FileSigned. A changed file is counted and listed
// ("NAME.EXT" Changed \PATH), followed by the page-full check when `page`.
// Signature is cleared in every case.
void CompareAndList(bool page);
