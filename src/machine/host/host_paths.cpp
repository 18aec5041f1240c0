// Drive mapping and the resolution of canonical DOS paths to host paths.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "machine/host/host_machine_state.h"

namespace host {
namespace {

constexpr size_t kMaxCurrentDirectory = 63;

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return {};
  return buffer;
}

// Whether an existing host path, its links followed, lies in `root`: a link
// in the drive's folder that leads out of it reaches nothing, as no DOS name
// may reach outside its drive.
bool InsideRoot(const std::string& host_path, const std::string& root) {
  std::string real = RealPath(host_path);
  std::string real_root = RealPath(root);
  if (real.empty() || real_root.empty()) return false;
  return real == real_root || real.rfind(real_root == "/" ? "/" : real_root + "/", 0) == 0;
}

}  // namespace

std::string FindEntry(const std::string& directory, const std::string& name) {
  struct stat info;
  std::string exact = directory + "/" + name;
  if (lstat(exact.c_str(), &info) == 0) return exact;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (ShortNameOf(entry->d_name) == name) {
      found = directory + "/" + entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

namespace {

bool SameDirectory(const DirectoryNames& names, const struct stat& info) {
  return names.device == info.st_dev && names.inode == info.st_ino &&
         names.modified.tv_sec == info.st_mtim.tv_sec &&
         names.modified.tv_nsec == info.st_mtim.tv_nsec;
}

// One reading of `directory`; false when it cannot be read.
bool ReadNames(const std::string& directory, const struct stat& info, DirectoryNames* names) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return false;
  names->device = info.st_dev;
  names->inode = info.st_ino;
  names->modified = info.st_mtim;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // File systems stamp directories from a coarse clock (a tick of a few
  // milliseconds); two seconds leave room for that and for clock steps.
  names->settled = now.tv_sec - info.st_mtim.tv_sec > 2;
  names->host_names.clear();
  names->ordered.clear();
  while (dirent* entry = readdir(dir)) {
    std::string name = ShortNameOf(entry->d_name);
    if (name.empty()) continue;
    // The exact spelling wins over an earlier one that differs in case.
    auto [place, fresh] = names->host_names.try_emplace(std::move(name));
    if (!fresh && place->first != entry->d_name) continue;
    HostEntry& found = place->second;
    found.name = entry->d_name;
    found.link = entry->d_type == DT_LNK;
    found.regular = entry->d_type == DT_REG;
    struct stat entry_info;
    if (entry->d_type == DT_UNKNOWN &&
        lstat((directory + "/" + entry->d_name).c_str(), &entry_info) == 0) {
      found.link = S_ISLNK(entry_info.st_mode);
      found.regular = S_ISREG(entry_info.st_mode);
    }
  }
  closedir(dir);
  return true;
}

}  // namespace

const HostEntry* HostMachine::State::CachedName(const std::string& directory,
                                                const std::string& name) const {
  auto known = names.find(directory);
  if (known != names.end()) {
    auto found = known->second.host_names.find(name);
    if (found != known->second.host_names.end()) return &found->second;
  }
  // Not known: read the directory when there is no reading yet, or when it
  // changed since (or may have).
  struct stat info;
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  if (known != names.end() && known->second.settled && SameDirectory(known->second, info))
    return nullptr;
  DirectoryNames& fresh = names[directory];
  if (!ReadNames(directory, info, &fresh) && !(MadeRoom() && ReadNames(directory, info, &fresh))) {
    if (open_directory_names == &fresh) open_directory_names = nullptr;
    names.erase(directory);
    return nullptr;
  }
  auto found = fresh.host_names.find(name);
  return found == fresh.host_names.end() ? nullptr : &found->second;
}

void HostMachine::State::RecheckNames(const std::string& directory) const {
  auto known = names.find(directory);
  if (known == names.end()) return;
  struct stat info;
  if (known->second.settled && stat(directory.c_str(), &info) == 0 &&
      SameDirectory(known->second, info))
    return;
  if (open_directory_names == &known->second) open_directory_names = nullptr;
  names.erase(known);
}

bool HostMachine::State::InsideDrive(const std::string& host_path, uint8_t drive) const {
  return InsideRoot(host_path, config.drive_roots[drive]);
}

void HostMachine::State::ForgetOpenDirectory() const {
  if (ahead) ahead->Clear();
  ++open_directory_serial;
  open_directory_names = nullptr;
  open_directory_dos.clear();
  open_directory_host.clear();
}

void HostMachine::State::ForgetNames() const {
  names.clear();
  ForgetOpenDirectory();
  // A drive's folder that others replaced is found again by its path.
  CloseDriveFolders();
}

int HostMachine::State::DriveFolderFd(uint8_t drive) const {
  int& fd = drive_folder_fds[drive];
  if (fd < 0 && !config.drive_roots[drive].empty())
    fd = open(config.drive_roots[drive].c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

bool HostMachine::State::MadeRoom() const {
  if (errno != EMFILE || closing.Empty()) return false;
  closing.Flush();
  return true;
}

namespace {

// Whether openat2 gets through: an old kernel lacks it (ENOSYS), and the
// system-call filter of an older container refuses it for every call
// (EPERM), which must not leave every file unreachable. Asked once.
bool Openat2Works() {
  static const bool works = [] {
    struct open_how how {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH;
    long fd = syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
    if (fd >= 0) close(static_cast<int>(fd));
    return fd >= 0 || (errno != ENOSYS && errno != EPERM);
  }();
  return works;
}

}  // namespace

int HostMachine::State::OpenInDrive(const std::string& host_path, uint8_t drive, int flags,
                                    mode_t mode) const {
  // Once more when a call failed for want of descriptors and closing the
  // batch made room.
  auto with_room = [this](auto call) {
    auto result = call();
    if (result < 0 && MadeRoom()) result = call();
    return result;
  };
  int folder_fd = with_room([&] { return DriveFolderFd(drive); });
  if (folder_fd < 0) return with_room([&] { return open(host_path.c_str(), flags, mode); });
  const std::string& root = config.drive_roots[drive];
  const char* below = host_path.size() > root.size() ? host_path.c_str() + root.size() + 1 : ".";
  // Without openat2, as before it: the links that the readings know are
  // checked where the path is resolved.
  if (Openat2Works()) {
    struct open_how how {};
    how.flags = static_cast<uint64_t>(flags);
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = with_room([&] { return syscall(SYS_openat2, folder_fd, below, &how, sizeof how); });
    if (fd >= 0 || (errno != ENOSYS && errno != EXDEV && errno != EAGAIN))
      return static_cast<int>(fd);
    if (errno != ENOSYS) {
      // Refused for an absolute link on the way, or for a rename while it
      // was resolved: checked as before, the entry or, for a new one, its
      // folder.
      std::string checked = host_path;
      if ((flags & O_CREAT) != 0) checked.resize(checked.rfind('/'));
      if (!InsideDrive(checked, drive)) {
        errno = EXDEV;
        return -1;
      }
    }
  }
  return with_room([&] { return openat(folder_fd, below, flags, mode); });
}

void HostMachine::State::CloseDriveFolders() const {
  for (int& fd : drive_folder_fds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

CanonicalPath HostMachine::State::Canonical(const char* dos_name, bool wildcards) const {
  CanonicalPath path = Canonicalize(dos_name, current_drive, current_directories, wildcards);
  if (path.ok && config.drive_roots[path.drive].empty()) path.ok = false;
  return path;
}

std::string HostMachine::State::ResolveExisting(const CanonicalPath& path,
                                                bool recheck_folders) const {
  if (!path.ok) return {};
  std::string host = config.drive_roots[path.drive];
  bool through_link = false;
  size_t start = 1;
  while (start < path.path.size()) {
    size_t end = path.path.find('\\', start);
    if (end == std::string::npos) end = path.path.size();
    if (recheck_folders) RecheckNames(host);
    const HostEntry* entry = CachedName(host, path.path.substr(start, end - start));
    if (entry == nullptr) return {};
    through_link = through_link || entry->link;
    host += '/';
    host += entry->name;
    start = end + 1;
  }
  // Without a link on the way, the path is the drive's folder and its names.
  if (through_link && !InsideDrive(host, path.drive)) return {};
  return host;
}

std::string HostMachine::State::ResolveForCreate(const CanonicalPath& path,
                                                 bool recheck_folders) const {
  if (!path.ok || path.path == "\\") return {};
  size_t last = path.path.rfind('\\');
  CanonicalPath parent = path;
  parent.path = last == 0 ? "\\" : path.path.substr(0, last);
  std::string directory = ResolveExisting(parent, recheck_folders);
  struct stat info;
  if (directory.empty() || stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  std::string name = path.path.substr(last + 1);
  const HostEntry* entry = CachedName(directory, name);
  if (entry == nullptr) return directory + "/" + name;
  std::string existing = directory + "/" + entry->name;
  if (entry->link && !InsideDrive(existing, path.drive)) return {};
  return existing;
}

bool ConfigFromEnvironment(const std::vector<std::string>& arguments, HostMachineConfig* config,
                           std::string* error) {
  bool any = false;
  for (int drive = 0; drive < 26; ++drive) {
    std::string variable = std::string("DOS_DRIVE_") + static_cast<char>('A' + drive);
    const char* value = getenv(variable.c_str());
    if (value == nullptr || *value == '\0') continue;
    std::string root = RealPath(value);
    struct stat info;
    if (root.empty() || stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      *error = variable + "=" + value + ": no such folder";
      return false;
    }
    config->drive_roots[drive] = root;
    any = true;
  }
  std::string cwd = RealPath(".");
  if (!any) config->drive_roots[2] = cwd;

  int best = -1;
  for (int drive = 0; drive < 26; ++drive) {
    const std::string& root = config->drive_roots[drive];
    if (root.empty()) continue;
    bool inside = cwd == root || (cwd.compare(0, root.size(), root) == 0 &&
                                  (root == "/" || cwd[root.size()] == '/'));
    if (inside && (best < 0 || root.size() > config->drive_roots[best].size())) best = drive;
  }
  config->start_directory.assign(1, '\\');
  if (best < 0) {
    for (int drive = 0; drive < 26 && best < 0; ++drive)
      if (!config->drive_roots[drive].empty()) best = drive;
  } else {
    // The working directory's components below the drive's folder, as far
    // as they have DOS names and fit the 63 characters in which DOS tells a
    // program its current directory (the start directory is returned to
    // after every feature).
    std::string rest = cwd.substr(config->drive_roots[best].size());
    std::string path;
    size_t start = 0;
    while (start < rest.size()) {
      size_t end = rest.find('/', start);
      if (end == std::string::npos) end = rest.size();
      std::string part = rest.substr(start, end - start);
      start = end + 1;
      if (part.empty()) continue;
      std::string name = ShortNameOf(part);
      if (name.empty() || path.size() + 1 + name.size() > kMaxCurrentDirectory) break;
      path += "\\" + name;
    }
    if (!path.empty()) config->start_directory = path;
  }
  config->start_drive = static_cast<uint8_t>(best);

  std::string tail;
  for (const std::string& argument : arguments) tail += " " + argument;
  config->command_tail = tail;
  return true;
}

}  // namespace host
