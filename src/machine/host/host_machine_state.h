// The host machine's internal state, shared by its service files
// (drives and paths, files, the services table).
#pragma once

#include <dirent.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host/dos_path.h"
#include "machine/host/host_machine.h"

namespace host {

// DOS gives a program 20 handles, 0 to 4 taken by the standard devices.
constexpr int kFirstFileHandle = 5;
constexpr int kHandleCount = 20;

struct OpenFileEntry {
  int fd = -1;
  std::string host_path;
};

struct SearchEntry {
  machine::FindData data;
};

struct HostMachine::State {
  HostMachineConfig config;
  HostConsole* console = nullptr;
  uint8_t current_drive = 2;
  std::string current_directories[26];  // canonical, per drive
  std::array<OpenFileEntry, kHandleCount> handles;
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<SearchEntry> search;  // results of the last find first
  size_t search_next = 0;
  // The text page not shown: B000h, or B800h on a monochrome adapter.
  std::array<uint16_t, 0x4000 / 2> hidden_video{};
  machine::Services services{};

  // Resolves a DOS name to a canonical path on a mapped drive.
  CanonicalPath Canonical(const char* dos_name, bool wildcards = false) const;
  // The host path of an existing entry, found component by component
  // (exact case first, then any case among valid 8.3 names); empty if absent.
  std::string ResolveExisting(const CanonicalPath& path) const;
  // The host path for a new or existing last component: its parent must
  // exist; an existing entry keeps its host spelling.
  std::string ResolveForCreate(const CanonicalPath& path) const;
};

// The active machine, used by the service functions.
extern HostMachine* active_machine;
HostMachine::State& ActiveState();
PcScreen& ActiveScreen();

// The bytes of a block from `offset`; aborts when the range leaves the
// block, so a core fault shows at once instead of corrupting memory.
uint8_t* BlockBytes(machine::Block block, uint32_t offset, uint32_t count);

// Fills the file and directory slots of `services`.
void FillFileServices(machine::Services* services);

// The entry of `directory` whose DOS name is `name`, exact case first;
// empty if there is none.
std::string FindEntry(const std::string& directory, const std::string& name);

}  // namespace host
