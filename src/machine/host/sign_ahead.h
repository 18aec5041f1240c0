// Signing ahead: while a run signs the files of a directory one after
// another, worker threads sign the next few in the directory's listing
// order, so that reading and summing overlap the run's own work. A result
// is used only for the file it was made from, unchanged: the same device,
// inode, size, modification and change times when the run opens it as when
// the worker opened it and after the worker read it, the change time older
// than the worker's reading by more than the file-system clock can blur
// (`settle_seconds`). Anything else is signed by the run as before, so a
// result is always that of the file as the run opened it. Host only; the
// DOS machine signs in order.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "machine/machine.h"

namespace host {

// Files larger than this are not signed ahead (a long file is signed in
// ranges on several threads when the run comes to it).
constexpr uint64_t kAheadMaxBytes = uint64_t{8} << 20;

class SignAhead {
 public:
  SignAhead();
  ~SignAhead();
  SignAhead(const SignAhead&) = delete;
  SignAhead& operator=(const SignAhead&) = delete;

  // Plans the signing of `host_paths` (in that order) from the start with
  // `chunk`-byte chunks; paths planned already are left as they are.
  void Plan(const std::vector<std::string>& host_paths, uint16_t chunk);
  // Whether `host_path` is planned, being signed or signed.
  bool Holds(const std::string& host_path);
  // The sums (from zero) of `host_path`, which the run opened as `opened`;
  // false when there is no usable result (the run signs it then). A
  // planned signing not yet begun is given up; one under way is waited for.
  bool Take(const std::string& host_path, const struct stat& opened, uint16_t chunk,
            machine::SignatureSums* sums);
  // Gives up all results and plans (a new directory, or names forgotten).
  void Clear();
  // Waits until no planned signing is left to begin or under way (tests).
  void Drain();

  // Results used by Take, in all machines (tests).
  static std::atomic<uint64_t> results_used;

  // Seconds that a file's change time must lie before its reading: the
  // tick of a coarse file-system clock, with room for clock steps.
  static int settle_seconds;

 private:
  enum class Stage { Planned, Signing, Signed, Unusable };
  struct Result {
    // Planned to Signing under the mutex; Signing to Signed or Unusable by
    // the worker alone, after it wrote the rest (a release).
    std::atomic<Stage> stage{Stage::Planned};
    uint16_t chunk = 0;
    struct stat before {};
    struct stat after {};
    machine::SignatureSums sums;
  };
  void Serve();
  void SignOne(const std::string& host_path, Result* result, uint8_t* buffer);

  std::mutex mutex_;
  std::condition_variable work_;
  int idle_ = 0;  // workers waiting for work
  std::deque<std::string> queue_;
  std::unordered_map<std::string, std::shared_ptr<Result>> results_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace host
