// The host machine: the DOS and BIOS services over POSIX files under a drive
// mapping, an in-memory PC text screen and a HostConsole (terminal or
// headless). One HostMachine is active at a time; its services table is what
// the programs run on.
//
// Sections: configuration from the environment; the machine; host paths;
// DOS attributes kept for host files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/host/host_console.h"
#include "machine/host/pc_screen.h"
#include "machine/machine.h"

namespace host {

// The display adapter the BIOS reports: the host shows an active VGA; tests
// also ask for the older ones.
enum class Adapter : uint8_t { Vga, Monochrome, Cga };

struct HostMachineConfig {
  std::array<std::string, 26> drive_roots;  // host folder of each drive; empty = unmapped
  uint8_t start_drive = 2;                  // C:
  std::string start_directory = "\\";       // canonical DOS path on the start drive
  std::string command_tail;                 // the text after the program name
  Adapter adapter = Adapter::Vga;
};

// DOS_DRIVE_A to DOS_DRIVE_Z map drives onto host folders; with none set,
// C: is the working directory. The start drive is the mapped drive whose
// folder holds the working directory (the deepest one), and the start
// directory the working directory's path within it, as far as its names are
// valid 8.3 names and fit the 63 characters of a DOS current directory; when no drive holds the
// working directory, the lowest mapped drive starts at its root. `arguments` become the command
// tail, joined by spaces. Returns false with `error` set when a mapping names no folder.
bool ConfigFromEnvironment(const std::vector<std::string>& arguments, HostMachineConfig* config,
                           std::string* error);

class HostMachine {
 public:
  HostMachine(const HostMachineConfig& config, HostConsole* console);
  ~HostMachine();
  HostMachine(const HostMachine&) = delete;
  HostMachine& operator=(const HostMachine&) = delete;

  // The services of this machine; installing them makes it the active one.
  const machine::Services* Services();
  PcScreen& Screen() { return screen_; }
  const PcScreen& Screen() const { return screen_; }

  // The host path that a DOS name reaches now, or empty when it reaches
  // nothing (an unmapped drive or a name that is no 8.3 name). The last
  // component need not exist.
  std::string HostPathOf(const char* dos_name) const;
  // Open DOS handles, for checks that nothing is left open.
  int OpenHandleCount() const;
  // Waits until every file planned for signing ahead is signed, so that a
  // check sees the results used however busy the host is.
  void FinishSigningAhead();

  struct State;

 private:
  friend State& ActiveState();
  friend PcScreen& ActiveScreen();
  std::unique_ptr<State> state_;
  PcScreen screen_;
};

// DOS attributes that host files have no mode bits for (hidden, system),
// kept in the extended attribute user.DOSATTRIB as Samba and Wine keep them
// (text such as "0x22"). Find first leaves out entries marked hidden or
// system unless asked for them.
constexpr const char* kDosAttributeName = "user.DOSATTRIB";
// The attribute bits kept for `host_path`; 0 when it keeps none.
uint8_t KeptDosAttributes(const std::string& host_path);
// Keeps `attributes` for `host_path`; false when the file system cannot.
bool KeepDosAttributes(const std::string& host_path, uint8_t attributes);

}  // namespace host
