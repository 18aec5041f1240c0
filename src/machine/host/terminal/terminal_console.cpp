// The terminal console: the session, the presenter and the key decoder
// behind the HostConsole interface, and the PC timer from the monotonic
// clock.
#include "machine/host/terminal/terminal_console.h"

#include <curses.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

#include "machine/host/terminal/key_decoder.h"
#include "machine/host/terminal/terminal_input.h"
#include "machine/host/terminal/terminal_presenter.h"
#include "machine/host/terminal/terminal_session.h"

namespace host {
namespace {

using terminal::TerminalTraits;

// While the program polls the timer in a pause, or works through files
// without waiting, the screen is drawn this often, no more.
constexpr int64_t kBusyDrawMilliseconds = 20;

int64_t MonotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The PC timer ticks 1193182 / 65536 times a second, about 18.2.
uint32_t TicksOfMilliseconds(int64_t milliseconds) {
  return static_cast<uint32_t>(milliseconds * 1193182 / (65536 * int64_t{1000}));
}

class TerminalConsole final : public HostConsole {
 public:
  explicit TerminalConsole(const std::string& program)
      : traits_(terminal::StartTerminal(program)),
        presenter_(program, traits_),
        input_(STDIN_FILENO),
        start_ms_(MonotonicMilliseconds()) {}

  // The program's safe places: a signal held back since the last one ends
  // it here, and one that comes while it waits ends it at once.
  KeyStroke WaitKey(const PcScreen& screen) override {
    terminal::EndingSignalsLetThrough safe;
    for (;;) {
      Present(screen);
      KeyStroke key;
      if (terminal::DecodeKey(input_, &key)) return key;
      if (!input_.Buffered()) input_.Wait(terminal::ResizeNoticeFd());
    }
  }

  uint32_t Ticks(const PcScreen& screen) override {
    terminal::EndingSignalsLetThrough safe;
    const int64_t now = MonotonicMilliseconds();
    PresentWhileBusy(screen, now);
    return TicksOfMilliseconds(now - start_ms_);
  }

  // Called for every file opened and read: between two drawings it costs a
  // clock reading only, and the held-back signals get their way out as often
  // as the screen is drawn.
  void Working(const PcScreen& screen) override {
    const int64_t now = MonotonicMilliseconds();
    if (now - last_busy_draw_ms_ < kBusyDrawMilliseconds) return;
    terminal::EndingSignalsLetThrough safe;
    PresentWhileBusy(screen, now);
  }

  void Bell() override {
    terminal::EndingSignalsHeld held;
    beep();
  }

  [[noreturn]] void Exit(uint8_t code, const PcScreen& screen) override {
    terminal::EndTerminal(code, screen);
  }

 private:
  void PresentWhileBusy(const PcScreen& screen, int64_t now) {
    if (now - last_busy_draw_ms_ < kBusyDrawMilliseconds) return;
    Present(screen);
    last_busy_draw_ms_ = now;
  }

  void Present(const PcScreen& screen) {
    terminal::WatchScreen(screen);
    terminal::EndingSignalsHeld held;
    if (terminal::TakeResizeNotice()) presenter_.Resize();
    presenter_.Show(screen);
  }

  TerminalTraits traits_;
  terminal::TerminalPresenter presenter_;
  terminal::TerminalInput input_;
  int64_t start_ms_;
  int64_t last_busy_draw_ms_ = 0;
};

}  // namespace

std::unique_ptr<HostConsole> MakeTerminalConsole(const std::string& program) {
  return std::make_unique<TerminalConsole>(program);
}

}  // namespace host
