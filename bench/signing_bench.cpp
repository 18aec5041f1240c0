// How fast SIGWARD signs: the kernels alone on data in memory, the whole
// signing path (OpenTarget and SignTarget on the host machine) on a file in
// the page cache, and the read limit of that file taken the way cat reads.
// The file is SIGWARD_BENCH_FILE, an 8.3 name (bench/signing.sh makes it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "listing/signature.h"
#include "machine/host/host_machine.h"
#include "machine/host/host_signing.h"
#include "machine/machine.h"
#include "shell/program_state.h"

namespace {

constexpr size_t kMemoryBytes = size_t{1} << 30;

const std::vector<uint8_t>& MemoryData() {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> bytes(kMemoryBytes);
    std::mt19937_64 generator(1);
    for (size_t i = 0; i < bytes.size(); i += 8) {
      uint64_t word = generator();
      std::memcpy(&bytes[i], &word, 8);
    }
    return bytes;
  }();
  return data;
}

// A kernel over 1 GiB in memory, cut into chunks as a file would be.
void Kernel(benchmark::State& state, host::SumKernel kernel) {
  const std::vector<uint8_t>& data = MemoryData();
  for (auto _ : state) {
    machine::SignatureSums sums;
    for (size_t start = 0; start < data.size(); start += kChunkSize) {
      size_t count = std::min<size_t>(kChunkSize, data.size() - start);
      kernel(data.data() + start, count, static_cast<uint8_t>(count), &sums);
    }
    benchmark::DoNotOptimize(sums);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

std::string BenchFile() {
  const char* file = std::getenv("SIGWARD_BENCH_FILE");
  return file == nullptr ? "" : file;
}

size_t FileSize(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  size_t size = static_cast<size_t>(std::ftell(file));
  std::fclose(file);
  return size;
}

class BenchConsole : public host::HostConsole {
 public:
  host::KeyStroke WaitKey(const host::PcScreen&) override { std::abort(); }
  uint32_t Ticks(const host::PcScreen&) override { return 0; }
  void Bell() override {}
  void Working(const host::PcScreen&) override {}
  [[noreturn]] void Exit(uint8_t, const host::PcScreen&) override { std::abort(); }
};

// OpenTarget and SignTarget, as every run signs a file.
void SigningPath(benchmark::State& state) {
  std::string path = BenchFile();
  size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos) {
    state.SkipWithError("set SIGWARD_BENCH_FILE to an absolute path");
    return;
  }
  host::HostMachineConfig config;
  config.drive_roots[2] = path.substr(0, slash);
  BenchConsole console;
  host::HostMachine machine(config, &console);
  machine::Install(machine.Services());
  State = ProgramState{};
  machine::AllocateBlock(4096, &State.ReadBlock);
  std::snprintf(State.TargetName, sizeof State.TargetName, "%s", path.substr(slash + 1).c_str());
  for (auto _ : state) {
    if (!OpenTarget() || !SignTarget()) {
      state.SkipWithError("the file could not be signed");
      break;
    }
    benchmark::DoNotOptimize(State.Run.Signature);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
  machine::Install(nullptr);
}

// The file read in 128 KiB pieces and nothing done with them: cat's way.
void ReadOnly(benchmark::State& state) {
  std::string path = BenchFile();
  std::vector<uint8_t> buffer(128 * 1024);
  for (auto _ : state) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
      state.SkipWithError("set SIGWARD_BENCH_FILE");
      break;
    }
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
    close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
}

}  // namespace

BENCHMARK_CAPTURE(Kernel, best, host::BestKernel())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Kernel, sse2, host::SumSse2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Kernel, plain, host::SumPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(SigningPath)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
