// Reading, laying out, playing and checking scenario files (see
// scenario_file.h).
#include "support/scenario_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "cmdmend/cmdmend.h"
#include "machine/host/pc_screen.h"
#include "shell/sigward.h"

namespace scenario_file {
namespace fs = std::filesystem;

namespace {

// Turns the escapes of a scenario line into bytes in one pass. What an escape yields is not
// scanned again, so `\\n` gives a backslash and an n, not a line feed.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and stays as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[++i];
    if (c == 'r') {
      out += '\r';
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x' && i + 2 < text.size() + 1) {
      // Takes at most two hex digits, so `\x411` gives "A1". Where no hex digit follows, stoi
      // throws, and Load reports the line.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += c;  // "\\" and any other escaped character stand for themselves
    }
  }
  return out;
}

// The first word of `rest`, which keeps what follows it (one blank dropped).
std::string TakeWord(std::string& rest) {
  size_t end = rest.find(' ');
  std::string word = rest.substr(0, end);
  // Just one blank goes, so further blanks belong to what follows: after the path, "A.TXT  hi"
  // leaves " hi" as the text. With no blank left, `rest` becomes empty and the next call returns
  // an empty word.
  rest = end == std::string::npos ? "" : rest.substr(end + 1);
  return word;
}

// Sets a host file's access and modification times from the step's date, read as local time. The
// file must exist already, or this throws.
void SetStamp(const std::string& host, const Step& step) {
  struct tm local {};
  // struct tm counts years from 1900 and months from 0, so May 1994 is 94 and 4.
  local.tm_year = step.year - 1900;
  local.tm_mon = step.month - 1;
  local.tm_mday = step.day;
  local.tm_hour = step.hour;
  local.tm_min = step.minute;
  local.tm_sec = step.second;
  // Lets mktime find out whether daylight saving time applied on that date; a fixed 0 could move
  // the stamp by an hour.
  local.tm_isdst = -1;
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = mktime(&local);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot stamp " + host);
}

// A file line as DIR writes it: name, extension, size to column 25, date
// and time; the directory's line before its first file.
std::string ListingOf(const std::vector<Step>& steps) {
  // Parallel lists: files[i] holds the files of directories[i]. The linear search keeps
  // directories in the order of their first file, which a sorted map would lose.
  std::vector<std::string> directories;
  std::vector<std::vector<const Step*>> files;
  for (const Step& step : steps) {
    // A directory made with "dir" alone gets no heading, as headings come from the paths of files.
    if (step.kind != Step::Kind::File) continue;
    size_t slash = step.path.rfind('\\');
    std::string directory = slash == std::string::npos ? "" : step.path.substr(0, slash);
    size_t at = 0;
    while (at < directories.size() && directories[at] != directory) ++at;
    if (at == directories.size()) {
      directories.push_back(directory);
      files.emplace_back();
    }
    files[at].push_back(&step);
  }
  std::string listing = " Volume in drive C is SCENARIO\r\n\r\n";
  for (size_t d = 0; d < directories.size(); ++d) {
    listing += "Directory of C:\\" + directories[d] + "\r\n\r\n";
    for (const Step* step : files[d]) {
      // Drops the directory and its backslash: `SUB\A.TXT` is cut after four characters. In the
      // root there is nothing to drop, as the directory is empty.
      std::string file = step->path.substr(directories[d].empty() ? 0 : directories[d].size() + 1);
      size_t dot = file.find('.');
      char line[64];
      // The widths 9, 4 and 13 fix the columns: "A" is padded to nine, "TXT" to four, and the size
      // is set flush right. Date and time are constants, so a "stamp" line does not change the
      // listing.
      std::snprintf(
          line, sizeof line, "%-9s%-4s%13zu 03-15-96  10:42a\r\n", file.substr(0, dot).c_str(),
          dot == std::string::npos ? "" : file.substr(dot + 1).c_str(), step->bytes.size());
      listing += line;
    }
    listing += "\r\n";
  }
  return listing;
}

headless::Service ServiceNamed(const std::string& name) {
  using headless::Service;
  static const std::pair<const char*, Service> kNames[] = {
      {"AllocateBlock", Service::AllocateBlock},
      {"OpenFile", Service::OpenFile},
      {"CreateFile", Service::CreateFile},
      {"ReadFile", Service::ReadFile},
      {"WriteFile", Service::WriteFile},
      {"CloseFile", Service::CloseFile},
      {"DeleteFile", Service::DeleteFile},
      {"RenameFile", Service::RenameFile},
      {"GetFileStamp", Service::GetFileStamp},
      {"SetFileStamp", Service::SetFileStamp},
      {"FindFirst", Service::FindFirst},
      {"FindNext", Service::FindNext},
      {"ChangeDirectory", Service::ChangeDirectory},
      {"SeekFile", Service::SeekFile},
  };
  // The match is exact, including case. An unknown name throws, so a misspelt fault cannot pass
  // for one that never fired.
  for (const auto& [text, service] : kNames)
    if (name == text) return service;
  throw std::runtime_error("unknown service " + name);
}

}  // namespace

// Reads the file line by line; the first word decides how the rest is taken apart. Order matters:
// "put" and "listing" see only the files made above them. The steps are collected here, and
// nothing is written to a drive until LayOut.
ScenarioFile Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  ScenarioFile scenario;
  scenario.name = fs::path(path).stem().string();
  std::string line;
  int number = 0;
  // Every file made so far: its bytes, so that "put" can patch them.
  auto file_step = [&](const std::string& file) -> Step& {
    // The reference points into `steps`, so it must be used before another step is added; "put"
    // does so at once.
    for (Step& step : scenario.steps)
      if (step.kind == Step::Kind::File && step.path == file) return step;
    throw std::runtime_error("no file " + file);
  };
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's real place in the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::string rest = line;
    std::string word = TakeWord(rest);
    try {
      if (word == "program") {
        scenario.program = rest;
      } else if (word == "tail") {
        scenario.tail = rest;
      } else if (word == "dir") {
        scenario.steps.push_back({Step::Kind::Directory, rest, ""});
      } else if (word == "file") {
        std::string file = TakeWord(rest);
        // The text is all that remains, blanks included. No line end is added; it has to be
        // written as `\r\n`.
        scenario.steps.push_back({Step::Kind::File, file, Unescape(rest)});
      } else if (word == "random") {
        std::string file = TakeWord(rest);
        size_t size = std::stoul(TakeWord(rest));
        std::mt19937 random(std::stoul(rest));
        std::string bytes(size, '\0');
        for (char& byte : bytes) {
          uint8_t value = static_cast<uint8_t>(random());
          // Each byte uses one draw, replaced or not, so swapping 8Bh for 8Ah leaves the bytes
          // after it as they were.
          byte = static_cast<char>(value == 0x8B ? 0x8A : value);
        }
        scenario.steps.push_back({Step::Kind::File, file, bytes});
      } else if (word == "files") {
        std::string directory = TakeWord(rest);
        std::string prefix = TakeWord(rest);
        int count = std::stoi(rest);
        for (int i = 0; i < count; ++i) {
          char name[16];
          // The number has four digits from 0000: prefix T and count 2 give T0000.TXT and
          // T0001.TXT, each holding its own name and a line end.
          std::snprintf(name, sizeof name, "%s%04d.TXT", prefix.c_str(), i);
          scenario.steps.push_back(
              {Step::Kind::File, directory + "\\" + name, std::string(name) + "\r\n"});
        }
      } else if (word == "listing") {
        // The listing is built before its own step is added, so it does not list itself, though a
        // later listing will.
        scenario.steps.push_back({Step::Kind::File, rest, ListingOf(scenario.steps)});
      } else if (word == "put") {
        std::string file = TakeWord(rest);
        size_t at = std::stoul(TakeWord(rest));
        // Patches the bytes in place. `at` throws past the end, so "put" cannot lengthen a file,
        // and the sizes in an earlier listing stay right. "put A.BIN 2 FF 00" sets bytes 2 and 3.
        std::string& bytes = file_step(file).bytes;
        std::istringstream hex(rest);
        std::string byte;
        while (hex >> byte) bytes.at(at++) = static_cast<char>(std::stoi(byte, nullptr, 16));
      } else if (word == "stamp") {
        Step step{Step::Kind::Stamp, TakeWord(rest), ""};
        if (std::sscanf(rest.c_str(), "%d-%d-%d %d:%d:%d", &step.year, &step.month, &step.day,
                        &step.hour, &step.minute, &step.second) != 6)
          throw std::runtime_error("stamp: YYYY-MM-DD HH:MM:SS");
        scenario.steps.push_back(step);
      } else if (word == "readonly") {
        scenario.steps.push_back({Step::Kind::ReadOnly, rest, ""});
      } else if (word == "keys") {
        // Several "keys" lines join into one script with nothing between them.
        scenario.keys += rest;
      } else if (word == "exit") {
        // "waiting" means that the run must still want a key when the script is used up; anything
        // else must be the exit code.
        scenario.expect_exit = rest != "waiting";
        if (scenario.expect_exit) scenario.exit_code = std::stoi(rest);
      } else if (word == "expect") {
        std::string screen = TakeWord(rest);
        int row = std::stoi(TakeWord(rest));
        scenario.screens.push_back(
            {screen == "last" ? -1 : std::stoi(screen), row, Unescape(rest), number});
      } else if (word == "expect-file") {
        std::string file = TakeWord(rest);
        scenario.files.push_back({file, true, Unescape(rest), number});
      } else if (word == "expect-absent") {
        scenario.files.push_back({rest, false, "", number});
      } else if (word == "fault") {
        std::string service = TakeWord(rest);
        int nth = std::stoi(TakeWord(rest));
        // What remains after the count is the file name, which may be empty.
        scenario.faults.push_back({ServiceNamed(service), nth, rest});
      } else if (word == "keydrive") {
        scenario.keydrive_options = rest;
      } else if (word == "adapter") {
        if (rest == "VGA") {
          scenario.adapter = host::Adapter::Vga;
        } else if (rest == "MONO") {
          scenario.adapter = host::Adapter::Monochrome;
        } else if (rest == "CGA") {
          scenario.adapter = host::Adapter::Cga;
        } else {
          throw std::runtime_error("adapter: VGA, MONO or CGA");
        }
      } else if (word == "host-only") {
        scenario.host_only = rest;
      } else {
        throw std::runtime_error("unknown word " + word);
      }
    } catch (const std::exception& error) {
      // Puts the path and line in front of the message, also for errors thrown by stoi, Unescape
      // or `at`, which know nothing of the file.
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + error.what());
    }
  }
  headless::ParseKeys(scenario.keys);  // throws on a key it does not know
  return scenario;
}

void LayOut(const ScenarioFile& scenario, const std::string& root) {
  // Files get a fixed time rather than that of the test run, so screens that show it come out the
  // same each time.
  const Step fixed{Step::Kind::Stamp, "", "", 1994, 5, 31, 6, 22, 0};
  std::vector<std::string> read_only;
  for (const Step& step : scenario.steps) {
    // Steps run in the order of the file, so a "stamp" line has to follow its "file" line: the
    // file must be there, and writing it sets the default time.
    std::string host = headless::HostPathIn(root, step.path);
    switch (step.kind) {
      case Step::Kind::Directory:
        fs::create_directories(host);
        break;
      case Step::Kind::File: {
        fs::create_directories(fs::path(host).parent_path());
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out << step.bytes;
        // Closed before the stamp, because bytes flushed later would set the modification time
        // anew.
        out.close();
        SetStamp(host, fixed);
        break;
      }
      case Step::Kind::Stamp:
        SetStamp(host, step);
        break;
      case Step::Kind::ReadOnly:
        read_only.push_back(host);
        break;
    }
  }
  // Protection waits until all steps are done, so that a later step can still write to the same
  // file.
  for (const std::string& host : read_only) chmod(host.c_str(), 0444);
}

std::string DosboxMachine(const ScenarioFile& scenario) {
  switch (scenario.adapter) {
    case host::Adapter::Monochrome:
      return "hercules";
    case host::Adapter::Cga:
      return "cga";
    case host::Adapter::Vga:
      break;
  }
  return "svga_s3";
}

void (*ProgramOf(const ScenarioFile& scenario))() {
  if (scenario.program == "SIGWARD") return SigwardMain;
  if (scenario.program == "CMDMEND") return CmdmendMain;
  throw std::runtime_error("unknown program " + scenario.program);
}

// Everything is set up before Run, which plays the whole script. The result goes to Check along
// with `drive`, which holds the files as the run left them.
headless::RunResult Play(const ScenarioFile& scenario, headless::Scenario& drive) {
  LayOut(scenario, drive.Root());
  // DOS hands a program its tail with the blank that separates it from the program's name, so a
  // tail gets one in front; an empty tail stays empty.
  drive.CommandTail(scenario.tail.empty() ? "" : " " + scenario.tail);
  drive.Keys(scenario.keys);
  for (const headless::Fault& fault : scenario.faults) drive.Fail(fault);
  drive.UseAdapter(scenario.adapter);
  return drive.Run(ProgramOf(scenario));
}

// Collects all problems instead of stopping at the first, so one run shows everything that
// differs.
std::vector<std::string> Check(const ScenarioFile& scenario, const headless::RunResult& result,
                               const headless::Scenario& drive) {
  std::vector<std::string> problems;
  auto at = [&](int line) { return scenario.name + ".scn:" + std::to_string(line) + ": "; };
  if (scenario.expect_exit && !result.exited)
    problems.push_back(scenario.name + ": ran out of keys; expected an exit\n" +
                       result.last.Dump());
  if (!scenario.expect_exit && result.exited)
    problems.push_back(scenario.name + ": exited; expected to wait for a key\n" +
                       result.last.Dump());
  if (scenario.expect_exit && result.exited && result.exit_code != scenario.exit_code)
    problems.push_back(scenario.name + ": exit code " + std::to_string(result.exit_code));
  for (const ScreenExpectation& expect : scenario.screens) {
    // The cast keeps the comparison signed. Against an unsigned size, -1 for the last screen would
    // turn into a huge index and be reported as missing.
    if (expect.screen >= static_cast<int>(result.screens.size())) {
      problems.push_back(at(expect.line) + "no screen " + std::to_string(expect.screen) + " (" +
                         std::to_string(result.screens.size()) + " recorded)");
      continue;
    }
    const headless::Screen& screen =
        expect.screen < 0 ? result.last : result.screens[expect.screen];
    // Compares just the start of the row: "Read" accepts "Read error", and an empty text accepts
    // any row.
    if (screen.Row(expect.row).compare(0, expect.text.size(), expect.text) != 0)
      problems.push_back(at(expect.line) + "row " + std::to_string(expect.row) + " is [" +
                         screen.Text(expect.row) + "]\n" + screen.Dump());
  }
  for (const FileExpectation& expect : scenario.files) {
    bool present = drive.Exists(expect.path);
    // A wrong presence is reported by itself. Contents are compared only where a file was expected
    // and is there, so "expect-absent" never gets that far.
    if (present != expect.present)
      problems.push_back(at(expect.line) + expect.path + (present ? " exists" : " is missing"));
    else if (present && drive.ReadFile(expect.path) != expect.bytes)
      problems.push_back(at(expect.line) + expect.path + " holds [" + drive.ReadFile(expect.path) +
                         "]");
  }
  return problems;
}

// Writes the cells row by row, the character before its attribute, as PC text memory has them.
// Cells and cursor make 4002 bytes, and the resize fills the rest with zeros.
std::string KeydriveRecord(const headless::Screen& screen) {
  std::string record;
  for (int row = 0; row < host::kRows; ++row)
    for (const host::Cell& cell : screen.pc.cells[row]) {
      record += static_cast<char>(cell.character);
      record += static_cast<char>(cell.attribute);
    }
  record += static_cast<char>(screen.pc.cursor_column);
  record += static_cast<char>(screen.pc.cursor_row);
  record.resize(4096, '\0');
  return record;
}

// Two bytes per key, in the order typed, so the DOSBox run gets the same script that Play gives
// the headless machine.
std::string KeydriveKeys(const ScenarioFile& scenario) {
  std::string bytes;
  for (const host::KeyStroke& key : headless::ParseKeys(scenario.keys)) {
    bytes += static_cast<char>(key.character);
    bytes += static_cast<char>(key.scan);
  }
  return bytes;
}

}  // namespace scenario_file
