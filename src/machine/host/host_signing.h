// The host's file signing: the countdown sums computed by SIMD kernels
// chosen at run time (AVX2, else SSE2), and files read in large pieces that
// are cut into exact chunks. The result is the same, bit for bit, as that
// of machine::SignFileByChunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "machine/machine.h"

namespace host {

// Adds `count` bytes to the checksums of `sums`: checksum A each byte,
// checksum B each byte XOR its countdown, which is `countdown` for the first
// byte and one less (modulo 256) for each following one.
using SumKernel = void (*)(const uint8_t* bytes, size_t count, uint8_t countdown,
                           machine::SignatureSums* sums);
void SumPlain(const uint8_t* bytes, size_t count, uint8_t countdown, machine::SignatureSums* sums);
void SumSse2(const uint8_t* bytes, size_t count, uint8_t countdown, machine::SignatureSums* sums);
// Only where the CPU has AVX2.
void SumAvx2(const uint8_t* bytes, size_t count, uint8_t countdown, machine::SignatureSums* sums);
bool CpuHasAvx2();
// The fastest kernel this CPU runs.
SumKernel BestKernel();

// A source of bytes as read(2) delivers them: up to `count` bytes into
// `target`; the number delivered, 0 at the end, negative on an error.
using ReadSome = long (*)(void* context, uint8_t* target, size_t count);

// The signing service over any source: pieces of whole chunks (about 1 MB)
// are read, continuing while a read comes back short and not empty, so
// that every chunk but the last holds exactly `chunk` bytes.
bool SignStream(ReadSome read_some, void* context, uint16_t chunk, machine::SignatureSums* sums);
// The same into a caller's buffer of kPieceBytes bytes, for other threads.
bool SignStreamInto(uint8_t* buffer, ReadSome read_some, void* context, uint16_t chunk,
                    machine::SignatureSums* sums);
// One piece of the same: the source ended in it, it was whole and more may
// follow (a SignStream from there goes on with the same sums), or a read
// failed.
enum class PieceSigned { End, More, Failed };
PieceSigned SignPiece(ReadSome read_some, void* context, uint16_t chunk,
                      machine::SignatureSums* sums);
constexpr size_t kPieceBytes = size_t{1} << 20;
// A buffer of kPieceBytes for one thread, page-aligned: read(2) copies into
// a buffer that starts off a page boundary several times more slowly on
// some CPUs (AMD EPYC: a third of the speed).
using PieceMemory = std::unique_ptr<uint8_t, void (*)(void*)>;
PieceMemory NewPieceBuffer();

// Files with at least this many bytes from the signing position are signed
// in ranges on several threads.
constexpr uint64_t kParallelSigningBytes = 8 * 60000;

// How a signing of ranges ended: every byte there; a range came back short
// (the file shrank while it was read); or a read failed.
enum class RangesRead { Whole, Short, Failed };

// Adds the chunks of bytes `start` to `end` of `fd` (a whole number of
// `chunk` bytes, counted from `start`) to `sums`, read with pread in ranges
// of whole chunks, shared among the calling thread and a pool of workers.
// Each chunk's part of both checksums depends only on its own bytes, so the
// ranges' sums add up to the sequential result. The length grows by
// `end - start`; the file position is not used. On Short or Failed, `sums`
// is unchanged. The ranges are shared out in jobs of at most
// `ranges_per_job` (the default: about 480 MB), so that the sums kept per
// range stay small for a file of any size.
constexpr size_t kRangesPerJob = 4096;
RangesRead SignRanges(int fd, uint64_t start, uint64_t end, uint16_t chunk,
                      machine::SignatureSums* sums, size_t ranges_per_job = kRangesPerJob);

}  // namespace host
