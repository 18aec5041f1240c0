// The host path canonicaliser and HostMachine::HostPathOf over arbitrary DOS
// names: a canonical path is "\" and valid 8.3 names (wildcards only in the
// last, when asked for), at most 255 characters, and every host path that a
// name reaches lies inside its drive's folder, also through host links.
#include <filesystem>
#include <string>

#include "fuzz/fuzz_drive.h"
#include "machine/host/dos_path.h"
#include "machine/host/host_machine.h"

namespace {

namespace fs = std::filesystem;

class NoConsole final : public host::HostConsole {
 public:
  host::KeyStroke WaitKey(const host::PcScreen&) override { fuzz::Fail("key wait"); }
  uint32_t Ticks(const host::PcScreen&) override { return 0; }
  void Bell() override {}
  void Working(const host::PcScreen&) override {}
  [[noreturn]] void Exit(uint8_t, const host::PcScreen&) override { fuzz::Fail("exit"); }
};

bool IsCanonical(const host::CanonicalPath& path, bool wildcards) {
  if (path.drive >= 26 || path.path.empty() || path.path[0] != '\\') return false;
  if (path.path.size() > host::kMaxCanonicalPath) return false;
  if (path.path == "\\") return true;
  size_t start = 1;
  for (;;) {
    size_t end = path.path.find('\\', start);
    bool last = end == std::string::npos;
    std::string name = path.path.substr(start, last ? std::string::npos : end - start);
    if (!host::IsValidShortName(name, wildcards && last)) return false;
    if (name == "." || name == "..") return false;
    if (last) return true;
    start = end + 1;
  }
}

// Lexically inside `root` (or `root` itself), and inside it when links are
// followed as far as they exist.
bool Inside(const std::string& host_path, const std::string& root) {
  fs::path normal = fs::path(host_path).lexically_normal();
  std::string text = normal.string();
  if (!text.empty() && text.back() == '/') text.pop_back();
  if (text != root && text.rfind(root + "/", 0) != 0) return false;
  std::error_code error;
  std::string real = fs::weakly_canonical(normal, error).string();
  return error || real == root || real.rfind(root + "/", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NoConsole console;
  static std::string root = [] {
    headless::Scenario& drive = fuzz::Drive();
    drive.WriteFile("DOS/COMMAND.COM", "x");
    drive.MakeDirectory("GAMES/DOOM");
    // Links that a host folder may hold: one out of the drive, one within.
    fs::create_directory_symlink("/", drive.HostPath("OUT"));
    fs::create_directory_symlink("GAMES", drive.HostPath("IN"));
    return fs::canonical(drive.Root()).string();
  }();
  static host::HostMachine* machine = [] {
    host::HostMachineConfig config;
    config.drive_roots[2] = root;
    config.start_directory = "\\DOS";
    return new host::HostMachine(config, &console);
  }();
  if (size < 1) return 0;
  // The first byte: wildcards and the current drive; the rest up to a NUL
  // is the current directory of drive C:, the bytes after it the name.
  bool wildcards = data[0] & 1;
  uint8_t current_drive = static_cast<uint8_t>((data[0] >> 1) % 26);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t nul = text.find('\0');
  std::string directory = nul == std::string::npos ? "" : text.substr(0, nul);
  std::string name = nul == std::string::npos ? text : text.substr(nul + 1);
  name = name.substr(0, name.find('\0'));

  std::string current[26];
  for (std::string& each : current) each = "\\";
  // A current directory is always canonical: the fuzzed one when it is.
  host::CanonicalPath current_c = host::Canonicalize(directory.c_str(), 2, current);
  if (current_c.ok && current_c.drive == 2) current[2] = current_c.path;

  host::CanonicalPath path = host::Canonicalize(name.c_str(), current_drive, current, wildcards);
  if (path.ok) fuzz::Check(IsCanonical(path, wildcards), "a canonical path that is not");

  std::string host_path = machine->HostPathOf(name.c_str());
  if (!host_path.empty()) fuzz::Check(Inside(host_path, root), "a name reaches outside C:");
  return 0;
}
