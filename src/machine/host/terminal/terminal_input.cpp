// Reading terminal bytes with timeouts.
#include "machine/host/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace host::terminal {

int TerminalInput::Get(int timeout_ms) {
  if (Buffered()) return buffer_[next_++];
  pollfd input{fd_, POLLIN, 0};
  int ready;
  do {
    // A signal restarts this wait with the full timeout, so one call can last longer than asked.
    ready = poll(&input, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return -1;
  ssize_t count;
  do {
    count = read(fd_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0 && errno == EAGAIN) return -1;
  if (count <= 0) {
    raise(SIGHUP);  // its handler restores what it can and ends the program
    return -1;
  }
  next_ = 0;
  end_ = static_cast<size_t>(count);
  return buffer_[next_++];
}

// Get refills the buffer only once it is empty, so the byte just taken still lies one place back.
void TerminalInput::Unget() { --next_; }

void TerminalInput::Wait(int wake_fd) const {
  pollfd watched[2] = {{fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  // Not retried after a signal: WaitKey's loop draws and decodes again before it waits once more.
  poll(watched, 2, -1);
}

}  // namespace host::terminal
