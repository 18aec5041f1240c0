/*
 * Collects descriptors and closes them together, sorted so that one call can cover neighbours.
 */
#include "machine/host/closing_batch.h"

#include <linux/close_range.h>
#include <unistd.h>

#include <algorithm>

namespace host {

void ClosingBatch::Add(int fd) {
  fds_[count_++] = fd;
  // Flushing when full keeps a slot free for the next Add.
  if (count_ == kSize) Flush();
}

void ClosingBatch::Flush() {
  std::sort(fds_, fds_ + count_);
  // Descriptors 5, 6, 7 and 9 form two runs: 5 to 7, then 9.
  for (int run = 0; run < count_;) {
    int end = run + 1;
    while (end < count_ && fds_[end] == fds_[end - 1] + 1) ++end;
    // A kernel without close_range (before 5.9) closes them one by one.
    if (end - run == 1 ||
        close_range(static_cast<unsigned>(fds_[run]), static_cast<unsigned>(fds_[end - 1]), 0) != 0)
      for (int i = run; i < end; ++i) close(fds_[i]);
    run = end;
  }
  count_ = 0;
}

}  // namespace host
