// Scenario files (tests/scenarios/*.scn): one description of a run that
// both the headless machine and DOSBox (through KEYDRIVE) play, so the
// expected screens are written once. A line is a word and its arguments:
//
//   program SIGWARD | CMDMEND       the program under test
//   tail TEXT                       its command tail
//   dir PATH                        a directory of drive C:
//   file PATH TEXT                  a file; TEXT takes \r \n \t \\ \xNN
//   random PATH SIZE SEED           SIZE pseudo-random bytes, none 8Bh
//   put PATH OFFSET HEX...          bytes written into a file at OFFSET
//   files DIR PREFIX COUNT          COUNT small files DIR\PREFIXnnnn.TXT, each
//                                   holding its own name
//   listing PATH                    a DIR /S listing of the files made so far
//                                   (directories in the order they came)
//   stamp PATH YYYY-MM-DD HH:MM:SS  a file's time (default 1994-05-31 06:22:00)
//   readonly PATH                   the file write-protected
//   keys SCRIPT                     keys in the headless notation ({Enter}, ...)
//   exit CODE | waiting             how the run ends (exited with CODE, or out of keys)
//   expect SCREEN ROW TEXT          row ROW of screen SCREEN (its index, or
//                                   "last") starts with TEXT (escapes as in file)
//   expect-file PATH TEXT           a file holds exactly TEXT afterwards
//   expect-absent PATH              no such file afterwards
//   fault SERVICE NTH [NAME]        headless: the NTH call of a service fails
//                                   (AllocateBlock, OpenFile, ReadFile, ...)
//   keydrive OPTIONS                DOSBox: KEYDRIVE's options (/M: memory left),
//                                   to bring about there what a fault does headless
//   adapter VGA | MONO | CGA        the display adapter (DOSBox: machine=
//                                   svga_s3, hercules, cga); VGA by default
//   host-only REASON                the run is not played in DOSBox
// Blank lines and lines starting with # are comments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/headless/scenario.h"

namespace scenario_file {

struct ScreenExpectation {
  int screen;  // -1: the last screen
  int row;
  std::string text;
  int line;  // in the scenario file
};

struct FileExpectation {
  std::string path;
  bool present;
  std::string bytes;
  int line;
};

struct Step {
  enum class Kind { Directory, File, Stamp, ReadOnly } kind;
  std::string path;
  std::string bytes;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct ScenarioFile {
  std::string name;  // the file's name without .scn
  std::string program = "SIGWARD";
  std::string tail;
  std::vector<Step> steps;
  std::string keys;
  bool expect_exit = true;
  int exit_code = 0;
  std::vector<ScreenExpectation> screens;
  std::vector<FileExpectation> files;
  std::vector<headless::Fault> faults;
  std::string keydrive_options;
  host::Adapter adapter = host::Adapter::Vga;
  std::string host_only;  // why it is not played in DOSBox, or empty
};

// Reads a scenario file; throws std::runtime_error naming the line at fault.
ScenarioFile Load(const std::string& path);

// The drive laid out in a folder (the headless drive or DOSBox's C:).
void LayOut(const ScenarioFile& scenario, const std::string& root);

// The DOSBox machine type that has the scenario's adapter.
std::string DosboxMachine(const ScenarioFile& scenario);

// The program's main function.
void (*ProgramOf(const ScenarioFile& scenario))();

// Runs it in the headless machine on a drive laid out in `drive`.
headless::RunResult Play(const ScenarioFile& scenario, headless::Scenario& drive);

// The problems found against the expectations (none: empty).
std::vector<std::string> Check(const ScenarioFile& scenario, const headless::RunResult& result,
                               const headless::Scenario& drive);

// A screen as KEYDRIVE records it: 4000 bytes of the text page, cursor
// column and row, padding to 4096 bytes.
std::string KeydriveRecord(const headless::Screen& screen);

// The keys as KEYDRIVE's KEYS.BIN: character code and scan code each.
std::string KeydriveKeys(const ScenarioFile& scenario);

}  // namespace scenario_file
