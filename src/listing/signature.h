// The file signature: checksum A, checksum B and the 48-bit length of the
// file named in TargetName, read in chunks of 60000 bytes. The computation
// is part of the reference file format: the same bytes give the same
// signature, bit for bit, in every run.
#pragma once

#include <cstdint>

constexpr uint16_t kChunkSize = 60000;

// Clears ChunkLength, TargetAtEnd and Signature, then opens TargetName
// read-only. Shows nothing.
bool OpenTarget();
// Reads the next chunk into ReadBlock. On failure the file is closed.
bool ReadChunk();
// Closes the target file if it is open.
void CloseTarget();
// After OpenTarget: reads to the end, closes the file and leaves the
// signature in Signature. A read error is counted, listed (with the
// page-full check) and reported as failure.
bool SignTarget();
// Adds one chunk of `length` bytes in ReadBlock to Signature.
void AccumulateChunk(uint16_t length);
