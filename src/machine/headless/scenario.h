// The headless machine and its scenario harness: the host machine with a
// scripted key queue and no terminal. Every key wait records the screen;
// running out of keys ends the program cleanly. A scenario owns a temporary
// folder as drive C:, runs a program on it in-process, and hands back the
// screens, the exit and the files.
//
// Sections: recorded screens; key scripts; the scenario.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/headless/fault_plan.h"
#include "machine/host/host_console.h"
#include "machine/host/host_machine.h"
#include "machine/host/pc_screen.h"

namespace headless {

// One screen as it stood at a key wait (or at the end).
struct Screen {
  host::PcScreen pc;

  // The 80 characters of a row, as bytes.
  std::string Row(int row) const;
  // The row without trailing blanks.
  std::string Text(int row) const;
  uint8_t Attribute(int row, int column) const { return pc.cells[row][column].attribute; }
  // The attributes of `length` cells from `column`, when all are the same;
  // -1 when they differ.
  int AttributeOf(int row, int column, int length) const;
  bool CursorVisible() const { return pc.CursorVisible(); }
  int CursorRow() const { return pc.cursor_row; }
  int CursorColumn() const { return pc.cursor_column; }
  // The first row that holds `text`, or -1.
  int FindRow(const std::string& text) const;
  // All rows, for failure messages.
  std::string Dump() const;
};

// A key script: characters stand for their keys; {Name} for a named key
// ({Enter}, {Esc}, {F1}, {Down}, ... see pc_keys.h); {Ctrl+X} for a
// control key; {XX:YY} for character XX and scan code YY in hexadecimal.
std::vector<host::KeyStroke> ParseKeys(const std::string& script);

// The host path of a DOS path ("DOS\X.COM" or "DOS/X.COM") under the host
// folder `root`, taken as it is written.
std::string HostPathIn(const std::string& root, const std::string& path);

struct RunResult {
  bool exited = false;  // the program ended through its exit
  uint8_t exit_code = 0;
  bool out_of_keys = false;     // it waited for a key after the last one
  std::vector<Screen> screens;  // at every key wait, in order
  Screen last;                  // when it ended
  int bells = 0;
  int open_handles = 0;  // DOS handles still open when it ended
  int faults_triggered = 0;

  // The screen shown at the key wait that read key `index` (0-based).
  const Screen& Before(size_t index) const { return screens.at(index); }
};

class Scenario {
 public:
  Scenario();
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // The host folder of drive C:.
  const std::string& Root() const { return root_; }
  // Host path of a file under drive C: ("DOS\X.COM" or "DOS/X.COM").
  std::string HostPath(const std::string& path) const;
  void WriteFile(const std::string& path, const std::string& bytes) const;
  std::string ReadFile(const std::string& path) const;
  bool Exists(const std::string& path) const;
  void MakeDirectory(const std::string& path) const;
  // Keeps DOS attributes (hidden 02h, system 04h, ...) for a file or
  // directory; false when the host file system keeps no user attributes.
  bool SetAttributes(const std::string& path, uint8_t attributes) const;
  // Sets a file's modification time, local time.
  void SetStamp(const std::string& path, int year, int month, int day, int hour, int minute,
                int second) const;

  // Maps another drive onto a folder (made if missing).
  Scenario& MapDrive(char letter, const std::string& host_folder);
  // The program starts in this directory of drive C: ("\" by default).
  Scenario& StartIn(const std::string& dos_directory);
  Scenario& CommandTail(const std::string& tail);
  Scenario& Keys(const std::string& script);
  Scenario& Fail(const Fault& fault);
  Scenario& FirstTick(uint16_t tick);
  Scenario& UseAdapter(host::Adapter adapter);

  // Runs `program` (SigwardMain or CmdmendMain) until it exits or runs out
  // of keys. A scenario can be run again; keys and faults are used up.
  RunResult Run(void (*program)());

  // The machine's view after a run.
  uint8_t CurrentDrive() const { return current_drive_; }

 private:
  std::string root_;
  std::vector<std::pair<char, std::string>> extra_drives_;
  std::string start_directory_ = "\\";
  std::string command_tail_;
  std::vector<host::KeyStroke> keys_;
  std::vector<Fault> faults_;
  uint16_t first_tick_ = 0;
  host::Adapter adapter_ = host::Adapter::Vga;
  uint8_t current_drive_ = 2;
};

}  // namespace headless
