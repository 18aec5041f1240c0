// The key decoder's byte source on the terminal: bytes read from a file
// descriptor through a small fixed buffer, with timeouts from poll(2).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/host/terminal/key_decoder.h"

namespace host::terminal {

class TerminalInput final : public ByteSource {
 public:
  explicit TerminalInput(int fd) : fd_(fd) {}

  // When the terminal has gone (end of input or a read error), the program
  // ends as on SIGHUP.
  int Get(int timeout_ms) override;
  void Unget() override;

  // Bytes read but not yet taken.
  bool Buffered() const { return next_ < end_; }
  // Waits until input is there to read or `wake_fd` is readable; a signal
  // may end the wait early.
  void Wait(int wake_fd) const;

 private:
  int fd_;
  std::array<uint8_t, 64> buffer_{};
  size_t next_ = 0;  // the next byte to take
  size_t end_ = 0;   // past the last byte read
};

}  // namespace host::terminal
