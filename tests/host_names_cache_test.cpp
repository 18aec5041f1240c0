// The host machine's cache of DOS names per directory: within one run it
// sees entries that others add, rename or delete (a directory's new
// modification time, or a cached entry that is gone), and the machine's own
// creations, deletions and renames.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;

void Settle(const std::string& folder);

// Steps run inside the machine, in order: a host change by "others", or an
// open whose success is recorded.
struct Step {
  enum Kind {
    Open,
    HostCreate,
    HostRename,
    HostRemove,
    HostSettle,
    HostLink,       // `first` replaced by a link to `second`
    HostDirectory,  // `first` replaced by a directory
    HostFifo,       // a FIFO made at `first`
    OwnCreate,
    OwnRename,
    OwnDelete
  };
  Kind kind;
  std::string first, second;
};
std::vector<Step> steps;
std::vector<bool> opened;

void RunSteps() {
  for (const Step& step : steps) {
    machine::Handle handle;
    switch (step.kind) {
      case Step::Open:
        opened.push_back(machine::OpenFile(step.first.c_str(), &handle));
        if (opened.back()) machine::CloseFile(handle);
        break;
      case Step::HostCreate: {
        fs::create_directories(fs::path(step.first).parent_path());
        FILE* file = std::fopen(step.first.c_str(), "w");
        std::fclose(file);
        break;
      }
      case Step::HostRename:
        fs::rename(step.first, step.second);
        break;
      case Step::HostRemove:
        fs::remove_all(step.first);
        break;
      case Step::HostSettle:
        Settle(step.first);
        break;
      case Step::HostLink:
        fs::remove(step.first);
        fs::create_symlink(step.second, step.first);
        break;
      case Step::HostDirectory:
        fs::remove(step.first);
        fs::create_directory(step.first);
        break;
      case Step::HostFifo:
        EXPECT_EQ(mkfifo(step.first.c_str(), 0644), 0);
        break;
      case Step::OwnCreate:
        if (machine::CreateFile(step.first.c_str(), &handle)) machine::CloseFile(handle);
        break;
      case Step::OwnRename:
        machine::RenameFile(step.first.c_str(), step.second.c_str());
        break;
      case Step::OwnDelete:
        machine::DeleteFile(step.first.c_str());
        break;
    }
  }
  machine::Exit(0);
}

// Dates a folder's modification time into the past, so that its reading
// counts as settled and only a new time makes the machine read it again.
void Settle(const std::string& folder) {
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  EXPECT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
}

class NamesCache : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Directories, NamesCache, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "Settled" : "JustWritten";
                         });

TEST_P(NamesCache, SeesChangesByOthersWithinARun) {
  headless::Scenario drive;
  drive.WriteFile("sub/old.txt", "x");
  drive.WriteFile("sub/keep.txt", "x");
  std::string sub = drive.Root() + "/sub";
  if (GetParam()) {
    Settle(sub);
    Settle(drive.Root());
  }
  steps = {
      {Step::Open, "SUB\\OLD.TXT", ""},  // the directory read
      {Step::Open, "SUB\\NEW.TXT", ""},  // not there
      {Step::HostCreate, sub + "/new.txt", ""},
      {Step::Open, "SUB\\NEW.TXT", ""},  // added by others
      {Step::HostRename, sub + "/old.txt", sub + "/Moved.txt"},
      {Step::Open, "SUB\\OLD.TXT", ""},  // gone, though cached
      {Step::Open, "SUB\\MOVED.TXT", ""},
      {Step::HostRename, sub, drive.Root() + "/other"},
      {Step::Open, "SUB\\KEEP.TXT", ""},  // its folder renamed
      {Step::Open, "OTHER\\KEEP.TXT", ""},
      {Step::HostRemove, drive.Root() + "/other/keep.txt", ""},
      {Step::HostCreate, drive.Root() + "/other/KEEP.TXT", ""},
      {Step::Open, "OTHER\\KEEP.TXT", ""},  // replaced in another case
  };
  opened.clear();
  drive.Run(RunSteps);
  EXPECT_EQ(opened, (std::vector<bool>{true, false, true, false, true, false, true, true}));
}

TEST(NamesCache, SeesTheMachinesOwnChanges) {
  headless::Scenario drive;
  drive.WriteFile("sub/a.txt", "x");
  std::string sub = drive.Root() + "/sub";
  Settle(sub);
  // The machine's own changes need no new modification time to be seen:
  // the time is put back after each, as a coarse clock could leave it.
  steps = {
      {Step::Open, "SUB\\A.TXT", ""},
      {Step::OwnCreate, "SUB\\B.TXT", ""},
      {Step::HostSettle, sub, ""},
      {Step::Open, "SUB\\B.TXT", ""},
      {Step::OwnRename, "SUB\\A.TXT", "SUB\\C.TXT"},
      {Step::HostSettle, sub, ""},
      {Step::Open, "SUB\\A.TXT", ""},
      {Step::Open, "SUB\\C.TXT", ""},
      {Step::OwnDelete, "SUB\\C.TXT", ""},
      {Step::HostSettle, sub, ""},
      {Step::Open, "SUB\\C.TXT", ""},
  };
  opened.clear();
  drive.Run(RunSteps);
  EXPECT_EQ(opened, (std::vector<bool>{true, true, false, true, false}));
}

// What a directory's reading says of an entry (a regular file, not a
// link) is trusted only while it can still hold: an entry that others turn
// into a link or a directory, or a FIFO, is never opened as a file.
TEST(NamesCache, OpensOnlyWhatIsStillARegularFile) {
  headless::Scenario drive;
  drive.WriteFile("sub/a.txt", "x");
  drive.WriteFile("sub/b.txt", "x");
  drive.WriteFile("top.txt", "x");
  const std::string outside = drive.Root() + "-outside.txt";
  {
    std::FILE* file = std::fopen(outside.c_str(), "w");
    std::fclose(file);
  }
  std::string sub = drive.Root() + "/sub";
  Settle(sub);
  steps = {
      {Step::Open, "SUB\\A.TXT", ""},
      {Step::HostLink, sub + "/a.txt", outside},  // within the same directory's run of files
      {Step::Open, "SUB\\A.TXT", ""},
      {Step::Open, "SUB\\B.TXT", ""},
      {Step::Open, "TOP.TXT", ""},  // leaves the directory
      {Step::HostDirectory, sub + "/b.txt", ""},
      {Step::Open, "SUB\\B.TXT", ""},  // entered again
      {Step::HostFifo, sub + "/pipe.txt", ""},
      {Step::Open, "SUB\\PIPE.TXT", ""},
  };
  opened.clear();
  alarm(20);  // an open that waits for a FIFO's writer fails the test, not the suite
  drive.Run(RunSteps);
  alarm(0);
  EXPECT_EQ(opened, (std::vector<bool>{true, false, true, true, false, false}));
  fs::remove(outside);
}

// A directory that others turn into a link out of the drive reaches
// nothing, whether the run is among its files, or enters it again while
// what the machine read of the folders above it is older than the change.
TEST(NamesCache, ADirectoryTurnedIntoALinkOutOfTheDriveReachesNothing) {
  headless::Scenario drive;
  drive.WriteFile("two/b.txt", "x");
  drive.WriteFile("sub/deep/a.txt", "x");
  drive.WriteFile("top.txt", "x");
  const std::string outside = drive.Root() + "-outside";
  fs::create_directories(outside);
  for (const char* name : {"/a.txt", "/b.txt"}) {
    std::FILE* file = std::fopen((outside + name).c_str(), "w");
    std::fclose(file);
  }
  std::string two = drive.Root() + "/two";
  std::string deep = drive.Root() + "/sub/deep";
  Settle(drive.Root() + "/sub");
  Settle(drive.Root());
  steps = {
      {Step::Open, "TWO\\B.TXT", ""},
      {Step::HostRename, two, two + ".old"},
      {Step::HostLink, two, outside},
      {Step::Open, "TWO\\B.TXT", ""},  // within the directory's run of files
      {Step::Open, "SUB\\DEEP\\A.TXT", ""},
      {Step::Open, "TOP.TXT", ""},
      {Step::HostRename, deep, deep + ".old"},
      {Step::HostLink, deep, outside},
      {Step::Open, "SUB\\DEEP\\A.TXT", ""},  // entered again
      {Step::OwnCreate, "SUB\\DEEP\\NEW.TXT", ""},
  };
  opened.clear();
  drive.Run(RunSteps);
  EXPECT_EQ(opened, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_FALSE(fs::exists(outside + "/NEW.TXT"));
  fs::remove_all(outside);
}

}  // namespace
