// Signing ahead on worker threads: a result is used only for the file it
// was made from, unchanged, and a run that takes results signs every file
// as signing it in order does.
#include "machine/host/sign_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "listing/signature.h"
#include "machine/headless/scenario.h"
#include "machine/host/host_machine_state.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "signature_reference.h"

namespace {

constexpr uint16_t kChunk = 60000;

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// Files written just now count as settled while a test runs.
class SettledAtOnce : public testing::Test {
 protected:
  void SetUp() override { host::SignAhead::settle_seconds = -1; }
  void TearDown() override { host::SignAhead::settle_seconds = 2; }
};

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

using SignAheadResults = SettledAtOnce;

TEST_F(SignAheadResults, AreUsedOnlyForTheUnchangedFileAndChunk) {
  headless::Scenario drive;
  const std::string kept = RandomBytes(300000, 1);
  drive.WriteFile("KEPT.DAT", kept);
  drive.WriteFile("CHANGED.DAT", RandomBytes(300000, 2));
  drive.WriteFile("CHUNK.DAT", RandomBytes(1000, 3));
  std::string kept_path = drive.HostPath("KEPT.DAT");
  std::string changed_path = drive.HostPath("CHANGED.DAT");
  std::string chunk_path = drive.HostPath("CHUNK.DAT");

  host::SignAhead ahead;
  ahead.Plan({kept_path, changed_path, chunk_path}, kChunk);
  ahead.Drain();
  // Same size, new bytes, another modification time: only the times and
  // the change time tell.
  drive.WriteFile("CHANGED.DAT", RandomBytes(300000, 4));
  struct timespec times[2] = {{UTIME_OMIT, UTIME_OMIT}, {1500000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, changed_path.c_str(), times, 0), 0);

  machine::SignatureSums sums;
  ASSERT_TRUE(ahead.Take(kept_path, StatOf(kept_path), kChunk, &sums));
  ReferenceSignature expected = SignBytes(kept);
  EXPECT_EQ(sums.checksum_a, expected.a);
  EXPECT_EQ(sums.checksum_b, expected.b);
  EXPECT_EQ(sums.length[0] | uint64_t{sums.length[1]} << 16, expected.length);
  EXPECT_EQ(sums.last_chunk, kept.size() % kChunk);
  // A result is taken once.
  EXPECT_FALSE(ahead.Take(kept_path, StatOf(kept_path), kChunk, &sums));
  EXPECT_FALSE(ahead.Take(changed_path, StatOf(changed_path), kChunk, &sums));
  EXPECT_FALSE(ahead.Take(chunk_path, StatOf(chunk_path), 512, &sums));
  EXPECT_FALSE(ahead.Take(drive.HostPath("NEVER.DAT"), StatOf(kept_path), kChunk, &sums));
}

TEST(SignAheadSettling, ResultsOfFilesChangedJustNowAreNotUsed) {
  headless::Scenario drive;
  drive.WriteFile("NEW.DAT", RandomBytes(200000, 5));
  std::string path = drive.HostPath("NEW.DAT");
  host::SignAhead ahead;
  ahead.Plan({path}, kChunk);
  ahead.Drain();
  machine::SignatureSums sums;
  EXPECT_FALSE(ahead.Take(path, StatOf(path), kChunk, &sums));
}

// A directory of files in their listing order, signed as the runs sign.
std::vector<std::string> names;
std::vector<Signature> signatures;

// The workers finish what was planned before each next file, so that the
// run finds their results on any host, however busy.
void SignInOrder() {
  State = ProgramState{};
  machine::AllocateBlock(4096, &State.ReadBlock);
  for (const std::string& name : names) {
    std::strcpy(State.TargetName, name.c_str());
    if (OpenTarget() && SignTarget()) signatures.push_back(State.Run.Signature);
    host::active_machine->FinishSigningAhead();
  }
  machine::Exit(0);
}

using SignAheadRun = SettledAtOnce;

TEST_F(SignAheadRun, SignsADirectoryAsSigningInOrderDoes) {
  for (bool faults : {false, true}) {
    headless::Scenario drive;
    std::vector<std::string> contents;
    names.clear();
    signatures.clear();
    for (int i = 0; i < 24; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "DIR\\F%02d.DAT", i);
      names.push_back(name);
      contents.push_back(RandomBytes(60000 + 7919 * static_cast<size_t>(i), i));
      drive.WriteFile(name, contents.back());
    }
    // A read fault elsewhere makes the machine sign chunk by chunk.
    if (faults) drive.Fail({headless::Service::ReadFile, 0, "NO.SUCH"});
    uint64_t used_before = host::SignAhead::results_used;
    drive.Run(SignInOrder);
    ASSERT_EQ(signatures.size(), names.size()) << faults;
    for (size_t i = 0; i < names.size(); ++i) {
      ReferenceSignature expected = SignBytes(contents[i]);
      EXPECT_EQ(signatures[i].ChecksumA, expected.a) << names[i];
      EXPECT_EQ(signatures[i].ChecksumB, expected.b) << names[i];
      EXPECT_EQ(signatures[i].Length[0] | uint64_t{signatures[i].Length[1]} << 16, expected.length)
          << names[i];
    }
    uint64_t used = host::SignAhead::results_used - used_before;
    if (faults)
      EXPECT_EQ(used, 0u);
    else
      EXPECT_GT(used, 0u);
  }
}

// The workers take only what the directory's reading knows as regular
// files: a FIFO among them is never opened, which would wait for a writer
// or, with one, take the place of the reader that it waits for.
TEST_F(SignAheadRun, OpensNoFifoOfTheDirectory) {
  headless::Scenario drive;
  names = {"DIR\\A.DAT", "DIR\\B.DAT", "DIR\\C.DAT"};
  signatures.clear();
  for (size_t i = 0; i < names.size(); ++i)
    drive.WriteFile(names[i], RandomBytes(100000, static_cast<unsigned>(i)));
  std::string fifo = drive.HostPath("DIR\\F.DAT");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Held open at both ends, so that an open of it never waits.
  int held = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(held, 0);
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
  drive.Run(SignInOrder);
  EXPECT_EQ(signatures.size(), names.size());
  char events[4096];
  EXPECT_LT(read(watch, events, sizeof events), 0) << "the FIFO was opened";
  close(watch);
  close(held);
}

}  // namespace
