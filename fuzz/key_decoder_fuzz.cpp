// The terminal key decoder over arbitrary bytes with pauses between them:
// every call consumes a byte or a pause, Unget follows only a byte, and the
// bytes run out after a bounded number of keys.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_drive.h"
#include "machine/host/terminal/key_decoder.h"

namespace {

// Bytes from the input; a pause stands after byte i when bit i % 8 of the
// first byte is set (a pause is a Get that times out).
class FuzzSource final : public host::terminal::ByteSource {
 public:
  FuzzSource(const uint8_t* data, size_t size)
      : data_(data + 1), size_(size - 1), pauses_(data[0]) {}
  int Get(int) override {
    last_was_byte_ = false;
    if (pause_due_) {
      pause_due_ = false;
      return -1;
    }
    if (at_ == size_) return -1;
    last_was_byte_ = true;
    pause_due_ = (pauses_ >> (at_ % 8)) & 1;
    return data_[at_++];
  }
  void Unget() override {
    fuzz::Check(last_was_byte_, "Unget without a byte just read");
    last_was_byte_ = false;
    pause_due_ = false;
    --at_;
  }
  size_t At() const { return at_; }
  bool Exhausted() const { return at_ == size_ && !pause_due_; }

 private:
  const uint8_t* data_;
  size_t size_;
  uint8_t pauses_;
  size_t at_ = 0;
  bool pause_due_ = false;
  bool last_was_byte_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzSource source(data, size);
  // Every key takes at least one byte, or the pause after one; a decoder
  // that takes neither would loop for ever.
  size_t calls = 0;
  while (!source.Exhausted()) {
    host::KeyStroke key;
    size_t before = source.At();
    bool got = host::terminal::DecodeKey(source, &key);
    fuzz::Check(!got || source.At() > before, "a key from no byte");
    fuzz::Check(++calls <= 2 * size + 2, "the decoder makes no progress");
  }
  return 0;
}
