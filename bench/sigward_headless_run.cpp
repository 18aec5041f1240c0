// Times one SIGWARD run on a benchmark drive: SigwardMain on the headless
// machine's keys, with drive C: mapped onto FOLDER, and the clock running
// from the moment key START (0-based) is handed over to the next key wait.
// Prints the seconds, then the screen at that wait (to check what ran).
// Usage: sigward_headless_run FOLDER KEYS START
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"
#include "machine/host/host_console.h"
#include "machine/host/host_machine.h"
#include "shell/sigward.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keys from the script; a key wait after the last ends the run. No screen
// is recorded but the one at the wait that stops the clock.
class TimedConsole : public host::HostConsole {
 public:
  TimedConsole(std::vector<host::KeyStroke> keys, size_t start)
      : keys_(std::move(keys)), start_(start) {}

  host::KeyStroke WaitKey(const host::PcScreen& screen) override {
    if (next_ == start_ + 1) {
      stopped_ = Clock::now();
      stop_screen_ = headless::Screen{screen};
    }
    if (next_ >= keys_.size()) std::longjmp(end_of_run, 1);
    if (next_ == start_) started_ = Clock::now();
    return keys_[next_++];
  }
  uint32_t Ticks(const host::PcScreen&) override { return tick_++; }
  void Bell() override {}
  void Working(const host::PcScreen&) override {}
  [[noreturn]] void Exit(uint8_t, const host::PcScreen&) override { std::longjmp(end_of_run, 1); }

  double Seconds() const { return std::chrono::duration<double>(stopped_ - started_).count(); }
  const headless::Screen& StopScreen() const { return stop_screen_; }

  std::jmp_buf end_of_run;

 private:
  std::vector<host::KeyStroke> keys_;
  size_t start_;
  size_t next_ = 0;
  uint32_t tick_ = 0;
  Clock::time_point started_, stopped_;
  headless::Screen stop_screen_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sigward_headless_run FOLDER KEYS START\n");
    return 2;
  }
  host::HostMachineConfig config;
  config.drive_roots[2] = argv[1];
  TimedConsole console(headless::ParseKeys(argv[2]), std::strtoul(argv[3], nullptr, 10));
  host::HostMachine machine(config, &console);
  machine::Install(machine.Services());
  if (setjmp(console.end_of_run) == 0) SigwardMain();
  machine::Install(nullptr);
  std::printf("%.6f\n%s", console.Seconds(), console.StopScreen().Dump().c_str());
  return 0;
}
