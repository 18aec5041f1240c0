// The file signature: the values every reference file depends on, the
// kernels and the piece reader against a plain reference, short reads,
// read errors and lengths past 4 GB.
#include "listing/signature.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "machine/host/host_signing.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "signature_reference.h"

namespace {

using headless::RunResult;
using headless::Scenario;
using headless::Service;

// The generator's output is fixed by the C++ standard, so a seed gives the same bytes on every run
// and a failure can be repeated. Each byte is the low eight bits of one draw.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// The words hold the length low word first, 48 bits in all: 0x1170, 1, 1 is 4295037296. Each word
// is widened before its shift, since a shift by 32 would be undefined on a 32-bit int.
uint64_t LengthOf(const uint16_t words[3]) {
  return uint64_t{words[0]} | uint64_t{words[1]} << 16 | uint64_t{words[2]} << 32;
}

// What signing each of `names` gave, through OpenTarget and SignTarget as
// the runs call them.
struct Signed {
  // Both flags start false, so a file that does not open also counts as not read.
  bool opened = false;
  bool read = false;
  Signature signature;
  // A copy of the running count in State, not a count for this file alone: a file read well after
  // a failed one still shows 1.
  uint16_t read_errors = 0;
};
// SignEveryName takes no arguments, so the file names go in and the outcomes come back through
// these two variables. SignFiles sets both before each run.
std::vector<std::string> names;
std::vector<Signed> results;

void SignEveryName() {
  // The reset has to come first, because the block and the path set next are part of State. It
  // happens once per run, not per file, so errors add up over the names.
  State = ProgramState{};
  machine::AllocateBlock(4096, &State.ReadBlock);
  State.CurrentPath[0] = '\\';
  for (size_t i = 0; i < names.size(); ++i) {
    std::strcpy(State.TargetName, names[i].c_str());
    // The reference holds for this turn of the loop; the next emplace_back may move the elements.
    Signed& result = results.emplace_back();
    result.opened = OpenTarget();
    if (result.opened) result.read = SignTarget();
    // Copied even when the open or the read failed, so a test must look at `opened` and `read`
    // before it relies on the sums.
    result.signature = State.Run.Signature;
    result.read_errors = State.Run.ReadErrorCount;
  }
  machine::Exit(0);
}

// Leaves one entry in `results` per file, in the order given. The entries stay valid until the
// next call, which clears them, so tests that loop over runs check them inside the loop.
RunResult SignFiles(Scenario& drive, std::vector<std::string> files) {
  names = std::move(files);
  results.clear();
  return drive.Run(SignEveryName);
}

// The host machine reads in large pieces; a plan with a read fault signs
// chunk by chunk through ReadFile, as the DOS machine does. A fault for a
// file that is never read gives the second way with nothing failed.
enum class Way { HostPieces, PortableChunks };
// Must be called before SignFiles, since the fault plan has to be in place when the run starts.
// HostPieces adds nothing to the plan.
void Choose(Scenario& drive, Way way) {
  if (way == Way::PortableChunks) drive.Fail({Service::ReadFile, 0, "NO.SUCH"});
}

class SignatureWays : public testing::TestWithParam<Way> {};
// Every TEST_P of this suite runs once per way, and the lambda puts the way's name into the test's
// name.
INSTANTIATE_TEST_SUITE_P(Both, SignatureWays, testing::Values(Way::HostPieces, Way::PortableChunks),
                         [](const testing::TestParamInfo<Way>& param) {
                           return param.param == Way::HostPieces ? "HostPieces" : "PortableChunks";
                         });

TEST_P(SignatureWays, TheTableOfValues) {
  // "ab" and "ba" share checksum A, a plain sum, but differ in B, where each byte is XORed with
  // the bytes left in its chunk. For "ab": 61h^2 + 62h^1 = 63h + 63h = C6h; for "ba": 62h^2 +
  // 61h^1 = 60h + 60h = C0h.
  struct Case {
    std::string bytes;
    uint16_t a, b;
  } cases[] = {
      {"", 0, 0},
      {"a", 0x0061, 0x0060},
      {"ab", 0x00C3, 0x00C6},
      {"ba", 0x00C3, 0x00C0},
      {"abc", 0x0126, 0x0124},
      {std::string(60000, '\0'), 0, 0x9D30},
      {std::string(60001, '\0'), 0, 0x9D31},  // not 9D91h: the countdown restarts
  };
  Scenario drive;
  Choose(drive, GetParam());
  std::vector<std::string> files;
  for (size_t i = 0; i < std::size(cases); ++i) {
    files.push_back("CASE" + std::to_string(i) + ".BIN");
    drive.WriteFile(files.back(), cases[i].bytes);
  }
  RunResult run = SignFiles(drive, files);
  // Stops the test here if the run ended early, as the loop below indexes `results` by case.
  ASSERT_EQ(results.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Signature& signature = results[i].signature;
    EXPECT_TRUE(results[i].read) << i;
    EXPECT_EQ(signature.ChecksumA, cases[i].a) << i;
    EXPECT_EQ(signature.ChecksumB, cases[i].b) << i;
    EXPECT_EQ(LengthOf(signature.Length), cases[i].bytes.size()) << i;
  }
  EXPECT_EQ(run.open_handles, 0);
  EXPECT_EQ(run.bells, 0);
}

TEST_P(SignatureWays, RandomFilesAroundChunkAndPieceBoundaries) {
  // The lengths sit one below, on and one above multiples of the 60000-byte chunk (1, 2, 8 and 34
  // chunks), and near 256, where the countdown's low byte wraps. 60255 and 60256 put that wrap
  // into a second chunk.
  const size_t lengths[] = {1,      255,    256,     257,     59999,   60000,   60001,
                            60255,  60256,  119999,  120000,  120001,  479999,  480000,
                            480001, 961234, 2039999, 2040000, 2040001, 2100000, 4080257};
  Scenario drive;
  Choose(drive, GetParam());
  std::vector<std::string> files, contents;
  for (size_t i = 0; i < std::size(lengths); ++i) {
    files.push_back("RANDOM" + std::to_string(i) + ".BIN");
    contents.push_back(RandomBytes(lengths[i], static_cast<unsigned>(i)));
    drive.WriteFile(files.back(), contents.back());
  }
  SignFiles(drive, files);
  for (size_t i = 0; i < std::size(lengths); ++i) {
    ReferenceSignature expected = SignBytes(contents[i]);
    EXPECT_EQ(results[i].signature.ChecksumA, expected.a) << lengths[i];
    EXPECT_EQ(results[i].signature.ChecksumB, expected.b) << lengths[i];
    EXPECT_EQ(LengthOf(results[i].signature.Length), expected.length) << lengths[i];
  }
}

// 130001 bytes are two full chunks and 10001 more. If a short read were taken for the end of a
// chunk, the countdown would restart too early: checksum A would still match, but B would not.
TEST(Signature, ReadsThatComeBackShortAreContinuedToAFullChunk) {
  std::string contents = RandomBytes(130001, 7);
  ReferenceSignature expected = SignBytes(contents);
  struct Case {
    int nth, short_count;
  } cases[] = {{0, 1000}, {0, 1}, {2, 10}, {1, 59999}};
  for (const Case& c : cases) {
    Scenario drive;
    drive.WriteFile("DATA.BIN", contents);
    drive.Fail({Service::ReadFile, c.nth, "DATA.BIN", c.short_count});
    RunResult run = SignFiles(drive, {"DATA.BIN"});
    // Without this the test could pass with no read cut short at all.
    EXPECT_GT(run.faults_triggered, 0);
    EXPECT_TRUE(results[0].read);
    EXPECT_EQ(results[0].signature.ChecksumA, expected.a) << c.short_count;
    EXPECT_EQ(results[0].signature.ChecksumB, expected.b) << c.short_count;
    EXPECT_EQ(LengthOf(results[0].signature.Length), 130001u);
  }
}

// Finds the exact number of reads by placing a fault: one on read number `reads` must fire and one
// on the read after it must not. A fault that fires also fails the signing, hence `read` is the
// opposite of `reached`.
TEST(Signature, ChunkReadsUpToTheEmptyOneAfterAnExactMultiple) {
  struct Case {
    size_t size;
    // The chunks, rounded up, plus the empty read that ends the file: 60001 bytes take 60000, 1
    // and 0, so three reads; an empty file takes one. The numbers count from 1.
    int reads;  // chunk reads of the portable signing
  } cases[] = {{0, 1}, {100, 2}, {60000, 2}, {60001, 3}, {120000, 3}};
  for (const Case& c : cases) {
    for (int nth : {c.reads, c.reads + 1}) {
      Scenario drive;
      drive.WriteFile("FILE.BIN", std::string(c.size, 'x'));
      drive.Fail({Service::ReadFile, nth, "FILE.BIN"});
      RunResult run = SignFiles(drive, {"FILE.BIN"});
      bool reached = nth == c.reads;
      EXPECT_EQ(run.faults_triggered, reached ? 1 : 0) << c.size << " read " << nth;
      EXPECT_EQ(results[0].read, !reached) << c.size << " read " << nth;
    }
  }
}

TEST(Signature, AReadErrorInALaterChunkIsCountedListedAndForgotten) {
  Scenario drive;
  drive.WriteFile("BIG.DAT", RandomBytes(150000, 3));
  drive.WriteFile("SMALL.TXT", "abc");
  // The second read fails when the first 60000 bytes are already summed, so leftover sums would
  // show up in SMALL.TXT's signature.
  drive.Fail({Service::ReadFile, 2, "BIG.DAT"});
  RunResult run = SignFiles(drive, {"BIG.DAT", "SMALL.TXT"});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].opened);
  EXPECT_FALSE(results[0].read);
  EXPECT_EQ(results[0].read_errors, 1);
  EXPECT_EQ(run.bells, 1);
  // The file has to be closed on the error path as well.
  EXPECT_EQ(run.open_handles, 0);
  const headless::Screen& screen = run.last;
  EXPECT_EQ(screen.Text(1), "Read error in \"BIG.DAT\" \\") << screen.Dump();
  // The three attribute checks split the row by its parts: 14 columns of "Read error in ", 9 for
  // the quoted name, then the blank and the path.
  EXPECT_EQ(screen.AttributeOf(1, 0, 14), 0x0C);
  EXPECT_EQ(screen.AttributeOf(1, 14, 9), 0x0F);
  EXPECT_EQ(screen.AttributeOf(1, 23, 2), 0x0B);
  // The next file starts from zero.
  EXPECT_TRUE(results[1].read);
  // 294 is 97 + 98 + 99. Checksum B is 97^3 + 98^2 + 99^1 = 98 + 96 + 98 = 292.
  EXPECT_EQ(results[1].signature.ChecksumA, 294);
  EXPECT_EQ(results[1].signature.ChecksumB, 292);
  EXPECT_EQ(LengthOf(results[1].signature.Length), 3u);
  EXPECT_EQ(results[1].read_errors, 1);
}

TEST(Signature, TheLengthCarriesPastFourGigabytes) {
  constexpr uint64_t kSize = (uint64_t{1} << 32) + 70000;
  Scenario drive;
  drive.WriteFile("HUGE.BIN", "");
  std::string host = drive.HostPath("HUGE.BIN");
  ASSERT_EQ(truncate(host.c_str(), static_cast<off_t>(kSize) - 3), 0);  // a hole of zeros
  // Append mode writes after the hole, which brings the file to exactly kSize bytes. The close
  // must come before the signing, or the three bytes might still sit in the buffer.
  FILE* file = fopen(host.c_str(), "ab");
  ASSERT_NE(file, nullptr);
  fputs("abc", file);
  fclose(file);
  SignFiles(drive, {"HUGE.BIN"});
  // Zeros add nothing to checksum A and their countdowns to checksum B; the
  // last three bytes are a, b and c with the countdowns 3, 2 and 1.
  auto zero_chunk = [](uint64_t n) {
    uint64_t sum = 0;
    for (uint64_t k = 1; k <= n; ++k) sum += k % 256;
    return sum;
  };
  uint64_t full_chunks = kSize / kChunkSize;
  // The last chunk has 57296 bytes, so the final three lie well inside it. The formula first
  // treats them as zeros, then takes off their countdowns, 3 + 2 + 1 = 6, and adds the 292 that
  // "abc" gives.
  uint64_t b = full_chunks * zero_chunk(kChunkSize) + zero_chunk(kSize % kChunkSize) - 6 + 292;
  ASSERT_TRUE(results[0].read);
  EXPECT_EQ(LengthOf(results[0].signature.Length), kSize);
  EXPECT_EQ(results[0].signature.Length[2], 1);
  EXPECT_EQ(results[0].signature.ChecksumA, 294);
  EXPECT_EQ(results[0].signature.ChecksumB, static_cast<uint16_t>(b));
}

TEST(Signature, LengthWordsCarryIntoTheNext) {
  struct Case {
    uint64_t before;
    uint32_t added;
  } cases[] = {{0xFFFF, 1}, {0xFFFFFFFF, 1}, {0xFFFFFFFFFFFF, 1}, {0x1234FFFF8000, 0xFFFF8000}};
  // Covers a carry out of the first word, through two words, and out of the third, where the
  // length wraps to 0; hence the 48-bit mask. The last case adds a large amount: 1234FFFF8000h +
  // FFFF8000h = 1235FFFF0000h.
  for (const Case& c : cases) {
    machine::SignatureSums sums;
    for (int word = 0; word < 3; ++word)
      sums.length[word] = static_cast<uint16_t>(c.before >> (16 * word));
    machine::AddLength(&sums, c.added);
    EXPECT_EQ(LengthOf(sums.length), (c.before + c.added) & 0xFFFFFFFFFFFF) << c.before;
  }
}

// The kernels against the definition, at every alignment, countdown and
// length class: whole 256-byte stretches, whole vectors, single bytes.
TEST(SignatureKernels, AgreeWithTheDefinition) {
  std::string data = RandomBytes(70000, 11);
  std::vector<std::pair<const char*, host::SumKernel>> kernels = {
      {"plain", host::SumPlain}, {"sse2", host::SumSse2}, {"best", host::BestKernel()}};
  // Added just where the processor has AVX2, as its instructions would stop the program elsewhere.
  if (host::CpuHasAvx2()) kernels.push_back({"avx2", host::SumAvx2});
  const size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 255, 256, 257, 511, 513, 4095, 60000};
  for (size_t offset : {0, 1, 7, 31}) {
    for (size_t length : lengths) {
      // The countdown belongs to the first byte and drops by one per byte, modulo 256: from 0 the
      // next is 255. 96 is what a full chunk starts with, 60000 % 256.
      for (int countdown : {0, 1, 96, 200, 255}) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data()) + offset;
        uint16_t a = 0x1234, b = 0xFEDC;  // the sums go on from where they were
        for (size_t i = 0; i < length; ++i) {
          a = static_cast<uint16_t>(a + bytes[i]);
          b = static_cast<uint16_t>(b + (bytes[i] ^ ((countdown - i) & 0xFF)));
        }
        for (const auto& [name, kernel] : kernels) {
          machine::SignatureSums sums;
          sums.checksum_a = 0x1234;
          sums.checksum_b = 0xFEDC;
          kernel(bytes, length, static_cast<uint8_t>(countdown), &sums);
          EXPECT_EQ(sums.checksum_a, a) << name << " " << offset << " " << length;
          EXPECT_EQ(sums.checksum_b, b)
              << name << " " << offset << " " << length << " " << countdown;
        }
      }
    }
  }
}

// The piece reader over a source that hands out bytes in odd amounts.
struct Source {
  const std::string* bytes;
  size_t position = 0;
  std::vector<size_t> amounts;  // cycled; empty = as much as asked
  size_t next = 0;
  long fail_at = -1;  // the read that fails, counting from 0
  long reads = 0;
};
// Follows the reader's contract: the number of bytes given, 0 at the end, -1 on an error. The
// amounts repeat in turn, so with {4096, 17, 65536} the fourth read offers 4096 again, cut to what
// was asked for and what is left.
long ReadFromSource(void* context, uint8_t* target, size_t count) {
  Source& source = *static_cast<Source*>(context);
  // The count goes up even on the failing read, so a later call would go on with the source. With
  // `fail_at` at -1 the test never matches, as the count starts at 0.
  if (source.reads++ == source.fail_at) return -1;
  if (!source.amounts.empty())
    count = std::min(count, source.amounts[source.next++ % source.amounts.size()]);
  count = std::min(count, source.bytes->size() - source.position);
  std::memcpy(target, source.bytes->data() + source.position, count);
  source.position += count;
  return static_cast<long>(count);
}

TEST(SignatureStream, ShortReadsAnywhereGiveTheSameSignature) {
  for (size_t length :
       {size_t{0}, size_t{59999}, size_t{60000}, size_t{2040000}, size_t{2100001}}) {
    std::string contents = RandomBytes(length, static_cast<unsigned>(length));
    ReferenceSignature expected = SignBytes(contents);
    for (std::vector<size_t> amounts : std::vector<std::vector<size_t>>{
             {}, {1}, {4096, 17, 65536}, {59999}, {60001, 3}, {1000000}}) {
      if (amounts.size() == 1 && amounts[0] == 1 && length > 60000) continue;  // slow
      // A new source for each run, because the position and the read count move on as it is read.
      Source source{&contents, 0, amounts};
      machine::SignatureSums sums;
      ASSERT_TRUE(host::SignStream(ReadFromSource, &source, kChunkSize, &sums));
      EXPECT_EQ(sums.checksum_a, expected.a) << length;
      EXPECT_EQ(sums.checksum_b, expected.b) << length << " amounts " << amounts.size();
      EXPECT_EQ(LengthOf(sums.length), length);
      // The bytes in the last, partial chunk: 1 for 2100001, and 0 for a whole number of chunks or
      // an empty source.
      EXPECT_EQ(sums.last_chunk, length % kChunkSize);
    }
  }
}

TEST(SignatureStream, AReadErrorIsReported) {
  std::string contents = RandomBytes(6000000, 5);  // three pieces
  for (long fail_at : {0, 1, 2}) {
    // With no amounts set, each read gets all it asks for. Failing read 0 covers an error before
    // any byte has come; 1 and 2 cover errors after data was already read.
    Source source{&contents, 0, {}};
    source.fail_at = fail_at;
    machine::SignatureSums sums;
    EXPECT_FALSE(host::SignStream(ReadFromSource, &source, kChunkSize, &sums)) << fail_at;
  }
}

}  // namespace
