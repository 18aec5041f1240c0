// The file signature: checksum A, checksum B and the 48-bit length of the
// file named in TargetName, read in chunks of 60000 bytes. The computation
// is part of the reference file format: the same bytes give the same
// signature, bit for bit, in every run. The machine's signing service does
// the reading and summing (machine.h: sign_file); this file owns the
// target file and the read-error line.
#pragma once

#include <cstdint>

// Chunks begin at file offsets 0, 60000, 120000, ...; checksum B's
// countdown starts again at each of them.
constexpr uint16_t kChunkSize = 60000;

// Clears ChunkLength, TargetAtEnd and Signature, then opens TargetName
// read-only. Shows nothing.
bool OpenTarget();
// Closes the target file if it is open.
void CloseTarget();
// After OpenTarget: reads to the end through ReadBlock, closes the file and
// leaves the signature in Signature. A read error is counted, listed (with
// the page-full check, which may end the run) and reported as failure.
bool SignTarget();
