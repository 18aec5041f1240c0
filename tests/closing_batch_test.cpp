// The batch that closes the descriptors of files only read: every
// descriptor taken is closed, when the batch fills or is flushed, and no
// other, however the taken ones lie around it.
#include "machine/host/closing_batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "machine/machine.h"

namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(ClosingBatch, ClosesWhatItTookAndNothingBetween) {
  std::vector<int> fds;
  for (int i = 0; i < 40; ++i) fds.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
  auto taken = [](int i) { return i % 2 == 1 || i == 0 || i >= 12; };  // 35 of them
  {
    host::ClosingBatch batch;
    // Out of order, around descriptors that are not taken; the batch fills
    // at the 32nd, and the last three wait for the flush.
    for (int i = 39; i >= 0; --i)
      if (taken(i)) batch.Add(fds[i]);
    EXPECT_FALSE(batch.Empty());
    EXPECT_TRUE(IsOpen(fds[0]) && IsOpen(fds[1]) && IsOpen(fds[3]));
    EXPECT_FALSE(IsOpen(fds[5]) || IsOpen(fds[39]));
  }  // flushed at its end
  for (int i = 0; i < 40; ++i) EXPECT_EQ(IsOpen(fds[i]), !taken(i)) << "descriptor " << i;
  for (int i = 0; i < 40; ++i)
    if (IsOpen(fds[i])) close(fds[i]);
}

int OpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count - 3;  // ".", ".." and the one reading it
}

int files_opened = 0;
bool per_folder = false;  // each file in a folder of its own

std::string FileName(int i) {
  return per_folder ? "D" + std::to_string(i) + "\\F.TXT" : "F" + std::to_string(i) + ".TXT";
}

// Where few descriptors are allowed, those that wait to be closed make
// room for a file to be opened, a folder to be read and a file created.
TEST(ClosingBatch, GivesWayWhenTheHostHasNoDescriptorLeft) {
  for (bool folders : {false, true}) {
    per_folder = folders;
    headless::Scenario drive;
    for (int i = 0; i < 40; ++i) drive.WriteFile(FileName(i), "x");
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit few = before;
    few.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 8);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    files_opened = 0;
    drive.Run(+[] {
      for (int i = 0; i < 40; ++i) {
        machine::Handle handle;
        if (!machine::OpenFile(FileName(i).c_str(), &handle)) break;
        ++files_opened;
        machine::CloseFile(handle);
      }
      machine::Handle handle;
      if (machine::CreateFile("NEW.TXT", &handle)) {
        ++files_opened;
        machine::CloseFile(handle);
      }
      machine::Exit(0);
    });
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(files_opened, 41) << (folders ? "a folder each" : "one folder");
  }
}

}  // namespace
