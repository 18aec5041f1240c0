// The report file: results of a validation run written through the probe
// file and renamed at the end.
#pragma once

// Copies the result rows of the screen into OutputBlock by the row rule.
void CapturePage();
