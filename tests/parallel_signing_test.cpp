// The host's signing of a file in ranges on several threads: the same sums
// as the plain definition from any starting position, and a file that turns
// out shorter than its ranges leaves the sums alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "machine/headless/scenario.h"
#include "machine/host/host_signing.h"
#include "machine/machine.h"
#include "signature_reference.h"

namespace {

// The fixed seed gives the same bytes on each run, so a failing sum can be reproduced.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// The chunk size has to fit 16 bits, so 60000 stays below 65535.
constexpr uint16_t kChunk = 60000;
machine::SignatureSums signed_sums;
bool signed_ok = false;
uint32_t skipped = 0;

// Reads `skipped` bytes of BIG.DAT, then signs the rest.
void SignAfterSkipping() {
  machine::Block block;
  machine::AllocateBlock(4096, &block);
  machine::Handle handle;
  signed_ok = machine::OpenFile("BIG.DAT", &handle);
  // A skip larger than a chunk takes several reads: 123457 goes as 60000, 60000 and 3457. A read
  // that fails or comes back short clears signed_ok, which ends the loop and keeps SignFile from
  // running.
  for (uint32_t left = skipped; signed_ok && left > 0;) {
    uint16_t count = left > 60000 ? 60000 : static_cast<uint16_t>(left), done = 0;
    signed_ok = machine::ReadFile(handle, block, 0, count, &done) && done == count;
    left -= count;
  }
  // The sums are global and still hold the previous round's values, so they are cleared before
  // signing.
  signed_sums = machine::SignatureSums{};
  if (signed_ok) signed_ok = machine::SignFile(handle, block, kChunk, &signed_sums);
  machine::CloseFile(handle);
  machine::Exit(0);
}

TEST(ParallelSigning, AgreesWithTheDefinitionFromAnyPosition) {
  const std::string bytes = RandomBytes(23 * 60000 * 4 + 12345, 9);
  for (uint32_t skip : {0u, 1u, 60000u, 123457u, 1000000u}) {
    headless::Scenario drive;
    drive.WriteFile("BIG.DAT", bytes);
    skipped = skip;
    drive.Run(SignAfterSkipping);
    ASSERT_TRUE(signed_ok) << skip;
    ReferenceSignature expected = SignBytes(bytes.substr(skip));
    EXPECT_EQ(signed_sums.checksum_a, expected.a) << skip;
    EXPECT_EQ(signed_sums.checksum_b, expected.b) << skip;
    // The length comes as two words, low word first. With nothing skipped, 5,532,345 bytes are 84
    // * 65536 + 27321, so length[0] is 27321 and length[1] is 84.
    uint64_t length = uint64_t{signed_sums.length[0]} | uint64_t{signed_sums.length[1]} << 16;
    EXPECT_EQ(length, expected.length) << skip;
    // The last chunk depends on where signing starts: 12345 bytes with no skip, 8888 after
    // skipping 123457.
    EXPECT_EQ(signed_sums.last_chunk, (bytes.size() - skip) % kChunk) << skip;
  }
}

TEST(ParallelSigning, ARangePastTheEndLeavesTheSumsAlone) {
  headless::Scenario drive;
  const std::string bytes = RandomBytes(10 * 60000 + 5, 3);
  drive.WriteFile("BIG.DAT", bytes);
  int fd = open(drive.HostPath("BIG.DAT").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  machine::SignatureSums sums;
  // A nonzero start value tells sums left alone from sums that were reset to zero.
  sums.checksum_a = 7;
  EXPECT_EQ(host::SignRanges(fd, 0, 12 * 60000, kChunk, &sums), host::RangesRead::Short);
  EXPECT_EQ(sums.checksum_a, 7);
  EXPECT_EQ(sums.length[0], 0);
  sums = machine::SignatureSums{};
  // The second and third arguments are start and end offsets, so this signs 9 chunks, not 10. The
  // end lies 5 bytes before the end of the file, which is why the ranges read whole.
  EXPECT_EQ(host::SignRanges(fd, 60000, 10 * 60000, kChunk, &sums), host::RangesRead::Whole);
  ReferenceSignature expected = SignBytes(bytes.substr(60000, 9 * 60000));
  EXPECT_EQ(sums.checksum_a, expected.a);
  EXPECT_EQ(sums.checksum_b, expected.b);
  close(fd);
}

// A file of many jobs of ranges, and its last job shorter: the jobs' sums
// add up as one job's would.
TEST(ParallelSigning, JobsOfFewRangesAddUpToTheWhole) {
  headless::Scenario drive;
  const std::string bytes = RandomBytes(23 * 60000 + 777, 5);
  drive.WriteFile("BIG.DAT", bytes);
  int fd = open(drive.HostPath("BIG.DAT").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The span is 22 chunks, which 3 does not divide, so the last job comes out shorter. 4096 is
  // more than the whole span needs.
  for (size_t ranges_per_job : {1u, 3u, 4096u}) {
    machine::SignatureSums sums;
    ASSERT_EQ(host::SignRanges(fd, 60000, 23 * 60000, kChunk, &sums, ranges_per_job),
              host::RangesRead::Whole);
    ReferenceSignature expected = SignBytes(bytes.substr(60000, 22 * 60000));
    EXPECT_EQ(sums.checksum_a, expected.a) << ranges_per_job;
    EXPECT_EQ(sums.checksum_b, expected.b) << ranges_per_job;
    EXPECT_EQ(uint64_t{sums.length[0]} | uint64_t{sums.length[1]} << 16, expected.length)
        << ranges_per_job;
  }
  close(fd);
}

TEST(ParallelSigning, AReadFaultInALongFileIsAReadError) {
  headless::Scenario drive;
  drive.WriteFile("BIG.DAT", RandomBytes(20 * 60000, 4));
  drive.Fail({headless::Service::ReadFile, 7, "BIG.DAT"});
  // An earlier test leaves its own skip behind. With 1000000 still set, the skipping loop would
  // meet the fault before SignFile was reached.
  skipped = 0;
  headless::RunResult run = drive.Run(SignAfterSkipping);
  EXPECT_FALSE(signed_ok);
  // This shows that signed_ok is false because of the injected fault and not because the file
  // failed to open.
  EXPECT_EQ(run.faults_triggered, 1);
}

}  // namespace
