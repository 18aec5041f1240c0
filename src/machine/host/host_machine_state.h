// The host machine's internal state, shared by its service files
// (drives and paths, files, the services table).
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/host/closing_batch.h"
#include "machine/host/dos_path.h"
#include "machine/host/host_machine.h"
#include "machine/host/sign_ahead.h"

namespace host {

// DOS gives a program 20 handles, 0 to 4 taken by the standard devices.
constexpr int kFirstFileHandle = 5;
constexpr int kHandleCount = 20;

struct OpenFileEntry {
  int fd = -1;
  // What fstat said, once asked: a file that the names cache knows as a
  // regular file, on a file system whose short reads end files, is opened
  // without it, and most such files end within their first read, which
  // then needs no size.
  bool stat_known = false;
  struct stat info {};
  uint64_t position = 0;   // kept here, so that signing needs no lseek
  bool read_only = false;  // opened by OpenFile: nothing is written through it
  // Of a file opened for reading: its host path, its DOS name and the
  // serial of its directory (signing ahead).
  std::string host_path;
  std::string dos_name;
  uint64_t directory_serial = 0;

  // Closed, its strings emptied but their storage kept for the next file.
  void Reset() {
    fd = -1;
    stat_known = false;
    info = {};
    position = 0;
    read_only = false;
    host_path.clear();
    dos_name.clear();
    directory_serial = 0;
  }
};

// A host directory entry as a reading of its directory found it.
struct HostEntry {
  std::string name;
  // A symbolic link: only a path through one can lead out of the drive's
  // folder.
  bool link = false;
  // A regular file (not a link to one): it may be opened without asking
  // the host again what it is.
  bool regular = false;
};

// The DOS names of one host directory as one reading found them: DOS name
// -> host entry name, the exact spelling first, else the first in the
// folder (as FindEntry). The directory's identity and modification time
// tell whether the reading still holds.
struct DirectoryNames {
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified {};
  // False when the directory was modified so recently (within the
  // granularity of file-system clocks) that a later change might leave its
  // time unchanged: then a name that is not found is read again.
  bool settled = false;
  std::unordered_map<std::string, HostEntry> host_names;
  // The DOS names in the listing's order (name, then extension, each
  // padded with blanks), made when first needed.
  std::vector<std::string> ordered;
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
  // Host directory path -> its names. The machine forgets them all when it
  // creates, deletes or renames an entry; changes by others show in the
  // directory's modification time, checked when a name is not found, or as
  // a cached entry that fails to open (then all is forgotten and resolved
  // again).
  mutable std::unordered_map<std::string, DirectoryNames> names;
  // The directory of the last file opened: its canonical DOS path (after
  // the drive letter) and host path, so that the files that follow in it
  // resolve only their own name. Forgotten with the names.
  mutable std::string open_directory_dos;
  mutable std::string open_directory_host;
  mutable uint64_t open_directory_serial = 0;  // grows with every new one
  // Whether a short read of a regular file there is its end.
  mutable bool open_directory_short_reads_end = false;
  // The names of the open directory once looked up (null until then, and
  // whenever an entry of `names` may have gone).
  mutable DirectoryNames* open_directory_names = nullptr;
  // Where the host path of a file being opened is built; swapped with the
  // handle's, so that both keep their storage.
  mutable std::string opening_path;
  // Files that were only read are closed for the host in batches; a host
  // out of descriptors closes the batch first (MadeRoom).
  mutable ClosingBatch closing;
  // Descriptors of the drives' folders (O_PATH), opened when first needed
  // and closed with the names; -1 where none is open.
  mutable std::array<int, 26> drive_folder_fds = NoFolderFds();
  // Signing ahead: made at the first run of files in one directory; the
  // serial of the directory signed last, how many of its files were signed
  // in a row, and how far into its order signings are planned.
  mutable std::unique_ptr<SignAhead> ahead;
  uint64_t signed_serial = 0;
  int signed_in_a_row = 0;
  size_t planned_through = 0;
  uint64_t signed_bytes = 0;  // of all files signed, for their mean size
  uint64_t signed_files = 0;

  // Resolves a DOS name to a canonical path on a mapped drive.
  CanonicalPath Canonical(const char* dos_name, bool wildcards = false) const;
  // The host path of an existing entry, found component by component
  // (exact case first, then any case among valid 8.3 names); empty if absent.
  // With `recheck_folders`, the reading of each folder on the way is checked
  // first (RecheckNames: one stat each), so that a folder that others turned
  // into a link out of the drive since is seen as one. A path then opened
  // with OpenInDrive goes without, and so does entering a directory, which
  // reaches nothing by itself.
  std::string ResolveExisting(const CanonicalPath& path, bool recheck_folders = true) const;
  // The host path for a new or existing last component: its parent must
  // exist; an existing entry keeps its host spelling.
  std::string ResolveForCreate(const CanonicalPath& path, bool recheck_folders = true) const;
  // Opens `host_path`, a path that resolving gave in `drive`, from the
  // drive's folder: the kernel keeps it beneath the folder
  // (RESOLVE_BENEATH), so that a folder on the way that others turned into
  // a link out of the drive since it was read is not followed. A path
  // through an absolute link, which the kernel refuses so, is opened when
  // it lies in the drive; without openat2 (a kernel before 5.6, or a
  // container's filter that refuses it) it opens as before. -1 with errno set when it cannot be
  // opened.
  int OpenInDrive(const std::string& host_path, uint8_t drive, int flags, mode_t mode = 0) const;
  // After a call that failed for want of descriptors (EMFILE): closes the
  // batch and tells whether that made room to try again.
  bool MadeRoom() const;
  // The host entry whose DOS name is `name` in `directory` through the
  // names cache (the same answer as FindEntry while the directory is
  // unchanged); null when there is none.
  const HostEntry* CachedName(const std::string& directory, const std::string& name) const;
  // Forgets the reading of `directory` unless its modification time shows
  // that it still holds: a run that enters a directory trusts what it
  // knows of its entries only from then on.
  void RecheckNames(const std::string& directory) const;
  // Whether an existing host path, its links followed, lies in the folder
  // of `drive`: a link that leads out of it reaches nothing.
  bool InsideDrive(const std::string& host_path, uint8_t drive) const;
  void ForgetOpenDirectory() const;
  void ForgetNames() const;
  // The descriptor of `drive`'s folder, or -1 when it cannot be opened.
  int DriveFolderFd(uint8_t drive) const;
  void CloseDriveFolders() const;
  ~State() { CloseDriveFolders(); }

  static std::array<int, 26> NoFolderFds() {
    std::array<int, 26> fds;
    fds.fill(-1);
    return fds;
  }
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
