// The host's signing kernels and the piece reader (see host_signing.h).
//
// Within one chunk the countdown falls by one per byte, so it repeats every
// 256 bytes: the 256 countdowns of such a stretch are eight 32-byte
// patterns. The AVX2 kernel takes 256 bytes a turn: eight loads, each XORed
// with its pattern, and PSADBW against zero to add up the bytes of each
// vector (plain, for checksum A; XORed, for checksum B) into 64-bit lanes.
#include "machine/host/host_signing.h"

#include <immintrin.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace host {
namespace {

// A piece is the largest number of whole chunks in kPieceBytes: large
// enough that the read calls cost little, small enough to stay in cache.
// A range of a file signed in parallel: small enough that a file of a few
// hundred kilobytes is shared out, large enough that one pread is cheap
// beside it, and in the cache while it is summed.
constexpr unsigned kRangeChunks = 2;
// Threads that help sign one file: with the calling one, about where reading
// from the page cache stops growing with more. A file gets one helper for
// every kRangesPerHelper ranges: waking a thread costs about as much as
// reading a few hundred kilobytes.
constexpr unsigned kPoolWorkers = 7;
constexpr size_t kRangesPerHelper = 4;

}  // namespace

PieceMemory NewPieceBuffer() {
  void* memory = std::aligned_alloc(4096, kPieceBytes);
  if (memory == nullptr) std::abort();
  return PieceMemory(static_cast<uint8_t*>(memory), std::free);
}

namespace {

uint8_t* PieceBuffer() {
  // One buffer for the whole run (the program is single-threaded), in one
  // huge page where the kernel gives it: fewer TLB misses while read copies.
  constexpr size_t kHugePage = size_t{2} << 20;
  static uint8_t* buffer = [] {
    void* memory = std::aligned_alloc(kHugePage, kHugePage);
    if (memory == nullptr) std::abort();
    madvise(memory, kHugePage, MADV_HUGEPAGE);
    return static_cast<uint8_t*>(memory);
  }();
  return buffer;
}

void AddSums(machine::SignatureSums* sums, uint64_t sum_a, uint64_t sum_b) {
  sums->checksum_a = static_cast<uint16_t>(sums->checksum_a + sum_a);
  sums->checksum_b = static_cast<uint16_t>(sums->checksum_b + sum_b);
}

__attribute__((target("avx2"))) uint64_t LaneTotal(__m256i lanes) {
  __m128i half = _mm_add_epi64(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  return static_cast<uint64_t>(_mm_cvtsi128_si64(half)) +
         static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
}

uint64_t LaneTotal(__m128i lanes) {
  return static_cast<uint64_t>(_mm_cvtsi128_si64(lanes)) +
         static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
}

}  // namespace

void SumPlain(const uint8_t* bytes, size_t count, uint8_t countdown, machine::SignatureSums* sums) {
  uint16_t sum_a = sums->checksum_a;
  uint16_t sum_b = sums->checksum_b;
  for (size_t i = 0; i < count; ++i) {
    sum_a = static_cast<uint16_t>(sum_a + bytes[i]);
    sum_b = static_cast<uint16_t>(sum_b + (bytes[i] ^ static_cast<uint8_t>(countdown - i)));
  }
  sums->checksum_a = sum_a;
  sums->checksum_b = sum_b;
}

void SumSse2(const uint8_t* bytes, size_t count, uint8_t countdown, machine::SignatureSums* sums) {
  // patterns[m]: the countdowns of bytes 16m to 16m + 15 of a 256-byte stretch.
  alignas(16) uint8_t patterns[256];
  for (int i = 0; i < 256; ++i) patterns[i] = static_cast<uint8_t>(countdown - i);
  const __m128i zero = _mm_setzero_si128();
  __m128i sum_a = zero;
  __m128i sum_b = zero;
  size_t vectors = count / 16;
  for (size_t v = 0; v < vectors; ++v) {
    __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * v));
    __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(patterns + 16 * (v % 16)));
    sum_a = _mm_add_epi64(sum_a, _mm_sad_epu8(data, zero));
    sum_b = _mm_add_epi64(sum_b, _mm_sad_epu8(_mm_xor_si128(data, pattern), zero));
  }
  AddSums(sums, LaneTotal(sum_a), LaneTotal(sum_b));
  size_t done = 16 * vectors;
  SumPlain(bytes + done, count - done, static_cast<uint8_t>(countdown - done), sums);
}

__attribute__((target("avx2"))) void SumAvx2(const uint8_t* bytes, size_t count, uint8_t countdown,
                                             machine::SignatureSums* sums) {
  const __m256i steps =
      _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                       22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  const __m256i down32 = _mm256_set1_epi8(32);
  // p[m]: the countdowns of bytes 32m to 32m + 31 of a 256-byte stretch.
  __m256i p[8];
  p[0] = _mm256_sub_epi8(_mm256_set1_epi8(static_cast<char>(countdown)), steps);
  for (int m = 1; m < 8; ++m) p[m] = _mm256_sub_epi8(p[m - 1], down32);
  const __m256i zero = _mm256_setzero_si256();
  __m256i sum_a = zero;
  __m256i sum_b = zero;
  const uint8_t* at = bytes;
  const uint8_t* stretches_end = bytes + (count & ~size_t{255});
  if (at != stretches_end) {
    // Written out by hand: compilers spill the eight patterns, and the loop
    // runs at the speed of its loads only with all of them in registers.
    // Each pair of vectors: two sums of plain bytes, two of XORed bytes.
#define SIGWARD_PAIR(offset, first, second) \
  "vmovdqu " #offset                        \
  "(%[at]), %%ymm11\n\t"                    \
  "vmovdqu " #offset                        \
  "+32(%[at]), %%ymm12\n\t"                 \
  "vpsadbw %[zero], %%ymm11, %%ymm13\n\t"   \
  "vpsadbw %[zero], %%ymm12, %%ymm14\n\t"   \
  "vpaddq %%ymm13, %%ymm14, %%ymm13\n\t"    \
  "vpaddq %%ymm13, %[sum_a], %[sum_a]\n\t"  \
  "vpxor %[" #first                         \
  "], %%ymm11, %%ymm11\n\t"                 \
  "vpxor %[" #second                        \
  "], %%ymm12, %%ymm12\n\t"                 \
  "vpsadbw %[zero], %%ymm11, %%ymm11\n\t"   \
  "vpsadbw %[zero], %%ymm12, %%ymm12\n\t"   \
  "vpaddq %%ymm11, %%ymm12, %%ymm11\n\t"    \
  "vpaddq %%ymm11, %[sum_b], %[sum_b]\n\t"
    asm("1:\n\t"
        SIGWARD_PAIR(0, p0, p1)
        SIGWARD_PAIR(64, p2, p3)
        SIGWARD_PAIR(128, p4, p5)
        SIGWARD_PAIR(192, p6, p7)
        "addq $256, %[at]\n\t"
        "cmpq %[at], %[end]\n\t"
        "jne 1b"
        // Early-clobber: the sums start out equal to `zero`, and must not
        // be given its register.
        : [at] "+&r"(at), [sum_a] "+&x"(sum_a), [sum_b] "+&x"(sum_b)
        : [end] "r"(stretches_end), [zero] "x"(zero), [p0] "x"(p[0]), [p1] "x"(p[1]),
          [p2] "x"(p[2]), [p3] "x"(p[3]), [p4] "x"(p[4]), [p5] "x"(p[5]), [p6] "x"(p[6]),
          [p7] "x"(p[7])
        : "xmm11", "xmm12", "xmm13", "xmm14", "cc", "memory");
#undef SIGWARD_PAIR
  }
  // Whole vectors of the last, shorter stretch: the patterns from the first.
  size_t vectors = (count & 255) / 32;
  for (size_t m = 0; m < vectors; ++m) {
    __m256i data = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * m));
    sum_a = _mm256_add_epi64(sum_a, _mm256_sad_epu8(data, zero));
    sum_b = _mm256_add_epi64(sum_b, _mm256_sad_epu8(_mm256_xor_si256(data, p[m]), zero));
  }
  AddSums(sums, LaneTotal(sum_a), LaneTotal(sum_b));
  size_t done = (count & ~size_t{255}) + 32 * vectors;
  SumPlain(bytes + done, count - done, static_cast<uint8_t>(countdown - done), sums);
}

bool CpuHasAvx2() { return __builtin_cpu_supports("avx2"); }

SumKernel BestKernel() {
  static const SumKernel best = CpuHasAvx2() ? SumAvx2 : SumSse2;
  return best;
}

namespace {

PieceSigned SignPieceInto(uint8_t* buffer, ReadSome read_some, void* context, uint16_t chunk,
                          machine::SignatureSums* sums) {
  const size_t piece = (kPieceBytes / chunk) * chunk;
  size_t got = 0;
  bool at_end = false;
  while (got < piece) {
    long delivered = read_some(context, buffer + got, piece - got);
    if (delivered < 0) return PieceSigned::Failed;
    if (delivered == 0) {
      at_end = true;
      break;
    }
    got += static_cast<size_t>(delivered);
  }
  // Only the piece that met the end can hold a shorter, last chunk.
  const SumKernel kernel = BestKernel();
  size_t last = got % chunk;
  for (size_t start = 0; start + chunk <= got; start += chunk)
    kernel(buffer + start, chunk, static_cast<uint8_t>(chunk), sums);
  if (last > 0) kernel(buffer + got - last, last, static_cast<uint8_t>(last), sums);
  machine::AddLength(sums, static_cast<uint32_t>(got));
  sums->last_chunk = static_cast<uint16_t>(at_end ? last : chunk);
  return at_end ? PieceSigned::End : PieceSigned::More;
}

}  // namespace

bool SignStream(ReadSome read_some, void* context, uint16_t chunk, machine::SignatureSums* sums) {
  return SignStreamInto(PieceBuffer(), read_some, context, chunk, sums);
}

bool SignStreamInto(uint8_t* buffer, ReadSome read_some, void* context, uint16_t chunk,
                    machine::SignatureSums* sums) {
  for (;;) {
    PieceSigned signed_piece = SignPieceInto(buffer, read_some, context, chunk, sums);
    if (signed_piece != PieceSigned::More) return signed_piece == PieceSigned::End;
  }
}

PieceSigned SignPiece(ReadSome read_some, void* context, uint16_t chunk,
                      machine::SignatureSums* sums) {
  return SignPieceInto(PieceBuffer(), read_some, context, chunk, sums);
}

namespace {

// The chunks of [start, end) of `fd` added to `sums`, one pread per piece.
RangesRead SignOneRange(int fd, uint64_t start, uint64_t end, uint16_t chunk, uint8_t* buffer,
                        machine::SignatureSums* sums) {
  const size_t piece = (kPieceBytes / chunk) * chunk;
  const SumKernel kernel = BestKernel();
  for (uint64_t at = start; at < end;) {
    size_t want = end - at < piece ? static_cast<size_t>(end - at) : piece;
    size_t got = 0;
    while (got < want) {
      ssize_t delivered = pread(fd, buffer + got, want - got, static_cast<off_t>(at + got));
      if (delivered < 0 && errno == EINTR) continue;
      if (delivered < 0) return RangesRead::Failed;
      if (delivered == 0) return RangesRead::Short;
      got += static_cast<size_t>(delivered);
    }
    for (size_t offset = 0; offset < want; offset += chunk)
      kernel(buffer + offset, chunk, static_cast<uint8_t>(chunk), sums);
    at += want;
  }
  return RangesRead::Whole;
}

// One file's ranges, taken one at a time by whichever thread is free.
struct RangesJob {
  int fd;
  uint64_t start;
  uint16_t chunk;
  uint64_t range_bytes;
  size_t ranges;
  uint64_t end;
  std::atomic<size_t> next{0};
  std::atomic<size_t> finished{0};
  std::vector<machine::SignatureSums> sums;
  std::vector<RangesRead> outcomes;

  // Takes ranges until none is left.
  void Work(uint8_t* buffer) {
    for (size_t index; (index = next.fetch_add(1)) < ranges;) {
      uint64_t from = start + index * range_bytes;
      uint64_t to = from + range_bytes < end ? from + range_bytes : end;
      outcomes[index] = SignOneRange(fd, from, to, chunk, buffer, &sums[index]);
      finished.fetch_add(1, std::memory_order_release);
    }
  }
};

// Worker threads that live for the process and help with each job; the
// calling thread works on its job too, so a late worker costs nothing.
class SigningPool {
 public:
  explicit SigningPool(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Serve(); });
  }
  ~SigningPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Run(const std::shared_ptr<RangesJob>& job, uint8_t* buffer) {
    size_t helpers = job->ranges / kRangesPerHelper;
    if (helpers > threads_.size()) helpers = threads_.size();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = job;
      ++generation_;
    }
    for (size_t i = 0; i < helpers; ++i) wake_.notify_one();
    job->Work(buffer);
    while (job->finished.load(std::memory_order_acquire) < job->ranges) std::this_thread::yield();
    std::lock_guard<std::mutex> lock(mutex_);
    if (job_ == job) job_.reset();
  }

 private:
  void Serve() {
    PieceMemory buffer = NewPieceBuffer();
    uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<RangesJob> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!stopping_) wake_.wait(lock);
        if (!stopping_ && generation_ == seen) continue;
        if (stopping_) return;
        seen = generation_;
        job = job_;
      }
      if (job) job->Work(buffer.get());
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<RangesJob> job_;
  uint64_t generation_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

RangesRead SignRanges(int fd, uint64_t start, uint64_t end, uint16_t chunk,
                      machine::SignatureSums* sums, size_t ranges_per_job) {
  static SigningPool pool(kPoolWorkers);
  const uint64_t range_bytes = uint64_t{kRangeChunks} * chunk;
  const uint64_t job_bytes = range_bytes * ranges_per_job;
  machine::SignatureSums all = *sums;
  for (uint64_t job_start = start; job_start < end; job_start += job_bytes) {
    auto job = std::make_shared<RangesJob>();
    job->fd = fd;
    job->start = job_start;
    job->chunk = chunk;
    job->end = end - job_start > job_bytes ? job_start + job_bytes : end;
    job->range_bytes = range_bytes;
    job->ranges = static_cast<size_t>((job->end - job_start + range_bytes - 1) / range_bytes);
    job->sums.resize(job->ranges);
    job->outcomes.assign(job->ranges, RangesRead::Whole);
    pool.Run(job, PieceBuffer());
    for (RangesRead outcome : job->outcomes)
      if (outcome == RangesRead::Failed) return RangesRead::Failed;
    for (RangesRead outcome : job->outcomes)
      if (outcome == RangesRead::Short) return RangesRead::Short;
    for (const machine::SignatureSums& part : job->sums)
      AddSums(&all, part.checksum_a, part.checksum_b);
  }
  // AddLength takes 32 bits at a time.
  for (uint64_t left = end - start; left > 0;) {
    uint32_t step = left > 0x80000000u ? 0x80000000u : static_cast<uint32_t>(left);
    machine::AddLength(&all, step);
    left -= step;
  }
  *sums = all;
  return RangesRead::Whole;
}

}  // namespace host
