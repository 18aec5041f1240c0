/*
 * Runs a program in-process against scripted keys and gathers what it showed and how it ended. The
 * setters on the scenario only store settings; Run turns them into a machine, a console and a
 * fault plan, then calls the program. Each key wait copies the screen into the result, and the run
 * ends when the program returns or when the console jumps back into Run. The file helpers work on
 * the folder that serves as drive C:, so they can prepare files before a run and inspect them
 * afterwards.
 */
#include "machine/headless/scenario.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "machine/host/host_machine.h"
#include "machine/host/pc_keys.h"

namespace headless {
namespace fs = std::filesystem;

std::string Screen::Row(int row) const {
  std::string text;
  for (const host::Cell& cell : pc.cells[row]) text += static_cast<char>(cell.character);
  return text;
}

std::string Screen::Text(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int Screen::AttributeOf(int row, int column, int length) const {
  // The caller keeps column + length within the row; a length of 0 or 1 yields the first cell's
  // attribute.
  int attribute = pc.cells[row][column].attribute;
  for (int i = 1; i < length; ++i)
    if (pc.cells[row][column + i].attribute != attribute) return -1;
  return attribute;
}

int Screen::FindRow(const std::string& text) const {
  for (int row = 0; row < host::kRows; ++row)
    if (Row(row).find(text) != std::string::npos) return row;
  return -1;
}

std::string Screen::Dump() const {
  std::ostringstream out;
  for (int row = 0; row < host::kRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", row);
    out << label << Text(row) << "\n";
  }
  out << "cursor " << int{pc.cursor_row} << "," << int{pc.cursor_column} << "\n";
  return out.str();
}

std::vector<host::KeyStroke> ParseKeys(const std::string& script) {
  std::vector<host::KeyStroke> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      // Bytes outside braces are one key each, a lone "}" included. An opening brace has to be
      // written by its code, as in {7B:1A}.
      keys.push_back(host::KeyOfCharacter(static_cast<uint8_t>(script[i])));
      continue;
    }
    size_t end = script.find('}', i);
    if (end == std::string::npos) throw std::invalid_argument("unclosed key in " + script);
    std::string name = script.substr(i + 1, end - i - 1);
    // Leaves i on the closing brace, which the loop's own step then passes.
    i = end;
    host::KeyStroke key;
    if (host::KeyOfName(name, &key)) {
      keys.push_back(key);
    } else if (name.rfind("Ctrl+", 0) == 0 && name.size() == 6) {
      // The mask folds case and yields the control code: "C" (43h) and "c" (63h) both become 03h.
      keys.push_back(host::KeyOfCharacter(static_cast<uint8_t>((name[5] & 0x1F))));
    } else if (name.size() == 5 && name[2] == ':') {
      // {1B:01} gives character 1Bh and scan code 01h; stoi throws by itself when a half does not
      // start with a number.
      key.character = static_cast<uint8_t>(std::stoi(name.substr(0, 2), nullptr, 16));
      key.scan = static_cast<uint8_t>(std::stoi(name.substr(3, 2), nullptr, 16));
      keys.push_back(key);
    } else {
      throw std::invalid_argument("unknown key {" + name + "}");
    }
  }
  return keys;
}

namespace {

// The console of a headless run: keys from the script, screens recorded,
// ticks that advance by one at every reading, and exit by jumping back to
// the run.
class HeadlessConsole : public host::HostConsole {
 public:
  HeadlessConsole(const std::vector<host::KeyStroke>& keys, uint16_t first_tick, RunResult* result)
      : keys_(keys), tick_(first_tick), result_(result) {}

  host::KeyStroke WaitKey(const host::PcScreen& screen) override {
    // Recorded before the queue is checked, so the wait that finds no key counts too: three keys
    // and a fourth wait leave four screens.
    result_->screens.push_back(Screen{screen});
    if (next_ >= keys_.size()) {
      result_->out_of_keys = true;
      Leave(screen);
    }
    return keys_[next_++];
  }

  // The first reading returns first_tick itself. Time moves only by being read, so a loop that
  // waits for 18 ticks ends after a fixed number of polls, whatever the host's speed.
  uint32_t Ticks(const host::PcScreen&) override { return tick_++; }

  void Bell() override { ++result_->bells; }

  void Working(const host::PcScreen&) override {}

  [[noreturn]] void Exit(uint8_t code, const host::PcScreen& screen) override {
    result_->exited = true;
    result_->exit_code = code;
    Leave(screen);
  }

  // Run must fill this with setjmp before the program starts, and must still be active when Leave
  // jumps.
  std::jmp_buf end_of_run;

 private:
  [[noreturn]] void Leave(const host::PcScreen& screen) {
    result_->last = Screen{screen};
    // The jump abandons the program's frames without running destructors, so the last screen is
    // stored before it.
    std::longjmp(end_of_run, 1);
  }

  // Only a reference: the vector has to outlive the console.
  const std::vector<host::KeyStroke>& keys_;
  size_t next_ = 0;
  uint32_t tick_;
  RunResult* result_;
};

}  // namespace

Scenario::Scenario() {
  std::string pattern = (fs::temp_directory_path() / "sigward-drive-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real folder name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  root_ = pattern;
}

Scenario::~Scenario() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
  // Folders given to MapDrive are deleted with all they hold, even if they existed before, so map
  // only disposable ones.
  for (const auto& [letter, folder] : extra_drives_) fs::remove_all(folder, ignored);
}

std::string HostPathIn(const std::string& root, const std::string& path) {
  std::string host = root;
  std::string part;
  // The added slash flushes the last component. Empty ones are dropped: "\DOS\\X.COM" under /t
  // gives /t/DOS/X.COM.
  for (char c : path + "/") {
    if (c == '\\' || c == '/') {
      if (!part.empty()) host += "/" + part;
      part.clear();
    } else {
      part += c;
    }
  }
  return host;
}

std::string Scenario::HostPath(const std::string& path) const { return HostPathIn(root_, path); }

void Scenario::WriteFile(const std::string& path, const std::string& bytes) const {
  fs::path host = HostPath(path);
  fs::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty file; Exists tells a
// missing one apart.
std::string Scenario::ReadFile(const std::string& path) const {
  std::ifstream in(HostPath(path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool Scenario::Exists(const std::string& path) const { return fs::exists(HostPath(path)); }

void Scenario::MakeDirectory(const std::string& path) const {
  fs::create_directories(HostPath(path));
}

bool Scenario::SetAttributes(const std::string& path, uint8_t attributes) const {
  return host::KeepDosAttributes(HostPath(path), attributes);
}

void Scenario::SetStamp(const std::string& path, int year, int month, int day, int hour, int minute,
                        int second) const {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applied at that local time.
  local.tm_isdst = -1;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = mktime(&local);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, HostPath(path).c_str(), times, 0) != 0)
    throw std::runtime_error("cannot stamp " + path);
}

Scenario& Scenario::MapDrive(char letter, const std::string& host_folder) {
  fs::create_directories(host_folder);
  extra_drives_.emplace_back(letter, host_folder);
  return *this;
}

Scenario& Scenario::StartIn(const std::string& dos_directory) {
  start_directory_ = dos_directory;
  return *this;
}

Scenario& Scenario::CommandTail(const std::string& tail) {
  command_tail_ = tail;
  return *this;
}

Scenario& Scenario::Keys(const std::string& script) {
  // Parsed in full first, so a script that throws leaves the queue unchanged.
  std::vector<host::KeyStroke> more = ParseKeys(script);
  keys_.insert(keys_.end(), more.begin(), more.end());
  return *this;
}

Scenario& Scenario::Fail(const Fault& fault) {
  faults_.push_back(fault);
  return *this;
}

Scenario& Scenario::FirstTick(uint16_t tick) {
  first_tick_ = tick;
  return *this;
}

Scenario& Scenario::UseAdapter(host::Adapter adapter) {
  adapter_ = adapter;
  return *this;
}

RunResult Scenario::Run(void (*program)()) {
  host::HostMachineConfig config;
  // Index 2 is C:, counted from A = 0. The letters below must be upper case, and mapping C would
  // replace this root.
  config.drive_roots[2] = root_;
  for (const auto& [letter, folder] : extra_drives_)
    config.drive_roots[letter - 'A'] = fs::canonical(folder).string();
  config.start_drive = 2;
  config.start_directory = start_directory_;
  config.command_tail = command_tail_;
  config.adapter = adapter_;

  RunResult result;
  std::vector<host::KeyStroke> keys = keys_;
  HeadlessConsole console(keys, first_tick_, &result);
  host::HostMachine machine(config, &console);
  FaultPlan faults(machine.Services(), faults_);
  machine::Install(faults.Services());
  // The first pass returns 0 and calls the program; a jump from the console arrives here with 1
  // and skips it. A program that simply returns leaves exited and out_of_keys false.
  if (setjmp(console.end_of_run) == 0) program();
  result.open_handles = machine.OpenHandleCount();
  result.faults_triggered = faults.Triggered();
  current_drive_ = machine::GetCurrentDrive();
  machine::Install(nullptr);
  // Drive contents and the other settings stay for the next run.
  keys_.clear();
  faults_.clear();
  return result;
}

}  // namespace headless
