// Descriptors of files that were only read, closed for the host in
// batches: the host gives out the lowest free descriptor, so while the
// descriptors of closed files wait, the files that follow get the next
// ones, and one close_range closes each run of consecutive ones for the
// cost of one call. A file that DOS has closed may stay open on the host
// until its batch is full; nothing is written through these.
#pragma once

namespace host {

class ClosingBatch {
 public:
  ClosingBatch() = default;
  ClosingBatch(const ClosingBatch&) = delete;
  ClosingBatch& operator=(const ClosingBatch&) = delete;
  ~ClosingBatch() { Flush(); }

  // Takes `fd` to be closed with the batch.
  void Add(int fd);
  // Closes every descriptor taken.
  void Flush();
  bool Empty() const { return count_ == 0; }

 private:
  static constexpr int kSize = 32;
  int fds_[kSize] = {};
  int count_ = 0;
};

}  // namespace host
