// Signing ahead on worker threads (sign_ahead.h).
#include "machine/host/sign_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "machine/host/host_signing.h"

namespace host {
namespace {

// Workers: with the run's own thread, about as many readers as the page
// cache serves at full speed.
constexpr unsigned kAheadWorkers = 4;

// Repeats a read that a signal interrupted, so that it does not count as a failure; short reads go
// back as they are, since the signing loop continues them.
long ReadAll(void* context, uint8_t* target, size_t count) {
  for (;;) {
    ssize_t got = read(*static_cast<int*>(context), target, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// The change time is compared too because a program can set the modification time back, but not
// the change time.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

int SignAhead::settle_seconds = 2;
std::atomic<uint64_t> SignAhead::results_used{0};

SignAhead::SignAhead() {
  for (unsigned i = 0; i < kAheadWorkers; ++i) threads_.emplace_back([this] { Serve(); });
}

SignAhead::~SignAhead() {
  {
    // The flag is set under the mutex so that no worker can miss it between testing its wait
    // condition and going to sleep. A signing under way still finishes before the join returns.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void SignAhead::Plan(const std::vector<std::string>& host_paths, uint16_t chunk) {
  size_t added = 0;
  int idle = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idle = idle_;
    for (const std::string& path : host_paths) {
      // A path is held until Take or Clear removes it, even when its result is unusable. After
      // that it can be planned anew; a leftover queue entry for it does no harm, because Serve
      // skips what is no longer Planned.
      auto [place, fresh] = results_.try_emplace(path);
      if (!fresh) continue;
      place->second = std::make_shared<Result>();
      place->second->chunk = chunk;
      queue_.push_back(path);
      ++added;
    }
  }
  // Waking a thread costs the waker too: only idle workers are woken.
  for (size_t i = 0; i < added && i < static_cast<size_t>(idle); ++i) work_.notify_one();
}

bool SignAhead::Holds(const std::string& host_path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return results_.count(host_path) != 0;
}

bool SignAhead::Take(const std::string& host_path, const struct stat& opened, uint16_t chunk,
                     machine::SignatureSums* sums) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = results_.find(host_path);
  if (found == results_.end()) return false;
  std::shared_ptr<Result> result = found->second;
  // The entry goes whatever the outcome, so each result serves at most one Take.
  results_.erase(found);
  if (result->stage == Stage::Planned) {
    // Not begun: the worker that comes to it finds it given up.
    result->stage = Stage::Unusable;
    return false;
  }
  // The shared pointer keeps the result alive without the lock, which other workers need to fetch
  // their next path.
  lock.unlock();
  // A signing under way ends within a file's reading: waiting by spinning
  // costs less than being woken.
  Stage stage;
  // The acquire pairs with the release in SignOne: once the stage has left Signing, the sums and
  // both stat records can be read without the mutex.
  while ((stage = result->stage.load(std::memory_order_acquire)) == Stage::Signing)
    std::this_thread::yield();
  if (stage != Stage::Signed || result->chunk != chunk) return false;
  if (!SameFile(result->before, opened) || !SameFile(result->after, opened)) return false;
  *sums = result->sums;
  results_used.fetch_add(1);
  return true;
}

void SignAhead::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Results in Signing are left alone: their worker holds its own pointer and finishes into a
  // result that the map no longer has.
  for (auto& [path, result] : results_)
    if (result->stage == Stage::Planned) result->stage = Stage::Unusable;
  results_.clear();
  queue_.clear();
}

void SignAhead::Drain() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      bool busy = false;
      for (const auto& [path, result] : results_)
        if (result->stage == Stage::Planned || result->stage == Stage::Signing) busy = true;
      if (!busy) return;
    }
    // The mutex is free between the looks, as workers need it to begin what is still planned.
    std::this_thread::yield();
  }
}

void SignAhead::Serve() {
  PieceMemory buffer = NewPieceBuffer();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (stopping_) return;
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    auto found = results_.find(path);
    // The path may have been taken or cleared while it was queued, or signed through an earlier
    // queue entry.
    if (found == results_.end() || found->second->stage != Stage::Planned) continue;
    std::shared_ptr<Result> result = found->second;
    result->stage = Stage::Signing;
    lock.unlock();
    SignOne(path, result.get(), buffer.get());
    lock.lock();
  }
}

void SignAhead::SignOne(const std::string& host_path, Result* result, uint8_t* buffer) {
  Stage outcome = Stage::Unusable;
  struct timespec started;
  // Taken before the file is opened, so the age test below measures from a moment before any byte
  // was read.
  clock_gettime(CLOCK_REALTIME, &started);
  // Planned as a regular file: should it have become a link or a FIFO
  // since, it is neither followed nor waited for.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = open(host_path.c_str(), flags | O_NOATIME);
  // Linux refuses O_NOATIME with EPERM to a caller who does not own the file; it is then opened
  // without the flag.
  if (fd < 0 && errno == EPERM) fd = open(host_path.c_str(), flags);
  if (fd >= 0) {
    machine::SignatureSums sums;
    // The order matters: stat, read, stat again, so that Take can detect a change during the
    // reading. With settle_seconds 2 and a start at second 100, a change time of 97 passes and 98
    // does not.
    if (fstat(fd, &result->before) == 0 && S_ISREG(result->before.st_mode) &&
        static_cast<uint64_t>(result->before.st_size) <= kAheadMaxBytes &&
        result->before.st_ctim.tv_sec + settle_seconds < started.tv_sec &&
        SignStreamInto(buffer, ReadAll, &fd, result->chunk, &sums) &&
        fstat(fd, &result->after) == 0) {
      result->sums = sums;
      outcome = Stage::Signed;
    }
    close(fd);
  }
  // Reached on failures as well, since Take spins until the stage leaves Signing. It must stay the
  // last write to the result.
  result->stage.store(outcome, std::memory_order_release);
}

}  // namespace host
