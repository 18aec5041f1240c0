// The reference-file picker: the VALID*.REF files of the current directory
// in name order, chosen with a select bar (the window), or shown in columns
// a page at a time (the list form, while the Create menu calls).
#pragma once

// Fills ReferenceName with the chosen name and returns; returns after the
// list form; with no reference file returns only to the Create menu
// (InValidateMenu MenuOff), else leaves the validation menu at the main
// loop; Esc in the window re-enters the main loop.
void PickReferenceFile();
// The list form: the names in six columns of 24, 144 to a page.
void ShowReferenceList();
