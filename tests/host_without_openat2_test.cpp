// Where a container's system-call filter refuses openat2 (EPERM for every
// call, as older filters answer what they do not know), files still open:
// the host machine asks once and then opens as without it. The check runs
// in a fresh copy of this test program under such a filter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "machine/headless/scenario.h"
#include "machine/machine.h"

namespace {

constexpr char kUnderFilter[] = "SIGWARD_TEST_OPENAT2_REFUSED";

bool RefuseOpenat2() {
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

bool opened = false;
bool created = false;

TEST(HostWithoutOpenat2, FilesStillOpenAndAreCreated) {
  if (std::getenv(kUnderFilter) == nullptr) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv(kUnderFilter, "1", 1);
      if (!RefuseOpenat2()) _exit(3);
      execl("/proc/self/exe", "sigward_tests",
            "--gtest_filter=HostWithoutOpenat2.FilesStillOpenAndAreCreated", nullptr);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run under the filter failed (3: no filter)";
    return;
  }
  // Under the filter: openat2 is refused, as the host machine will find.
  struct open_how how {};
  how.flags = O_PATH | O_CLOEXEC;
  errno = 0;
  ASSERT_LT(syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how), 0);
  ASSERT_EQ(errno, EPERM);
  headless::Scenario drive;
  drive.WriteFile("DOS/A.TXT", "abc");
  opened = created = false;
  drive.Run(+[] {
    machine::Handle handle;
    opened = machine::OpenFile("\\DOS\\A.TXT", &handle);
    if (opened) machine::CloseFile(handle);
    created = machine::CreateFile("\\DOS\\B.TXT", &handle);
    if (created) machine::CloseFile(handle);
    machine::Exit(0);
  });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(created);
}

}  // namespace
