// Host entries that the DOS services do not show (host_unlisted.h).
#include "machine/host/host_unlisted.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "machine/host/host_machine_state.h"

namespace host {

FolderScan ScanUnlistedEntries(const char* dos_directory) {
  FolderScan scan;
  HostMachine::State& state = ActiveState();
  CanonicalPath path = state.Canonical(dos_directory);
  // The folders on the way need no new check: the folder is opened within
  // the drive.
  scan.host_folder = state.ResolveExisting(path, false);
  if (scan.host_folder.empty()) return scan;
  int fd = state.OpenInDrive(scan.host_folder, path.drive, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    return scan;
  }
  scan.readable = true;
  std::vector<std::string> names;
  std::set<std::string> links;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    if (entry->d_type == DT_LNK ||
        (entry->d_type == DT_UNKNOWN &&
         lstat((scan.host_folder + "/" + name).c_str(), &info) == 0 && S_ISLNK(info.st_mode)))
      links.insert(name);
    names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  std::map<std::string, int> entries_of_dos_name;
  for (const std::string& name : names) {
    std::string dos_name = ShortNameOf(name);
    if (!dos_name.empty()) ++entries_of_dos_name[dos_name];
  }
  for (const std::string& name : names) {
    std::string host_path = scan.host_folder + "/" + name;
    struct stat info;
    // Only files and folders are entries that DOS could have (as find first).
    if (stat(host_path.c_str(), &info) != 0) continue;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    std::string dos_name = ShortNameOf(name);
    UnlistedEntry unlisted{host_path, S_ISDIR(info.st_mode), UnlistedReason::NoDosName};
    if (dos_name.empty()) {
      scan.unlisted.push_back(unlisted);
    } else if (entries_of_dos_name[dos_name] > 1 &&
               FindEntry(scan.host_folder, dos_name) != host_path) {
      // Of the entries that share a DOS name, the services reach one.
      unlisted.reason = UnlistedReason::SameDosName;
      scan.unlisted.push_back(unlisted);
    } else if (links.count(name) != 0 && !state.InsideDrive(host_path, path.drive)) {
      unlisted.reason = UnlistedReason::OutOfDrive;
      scan.unlisted.push_back(unlisted);
    }
  }
  return scan;
}

bool IsOwnAncestor(const char* dos_directory) {
  HostMachine::State& state = ActiveState();
  CanonicalPath path = state.Canonical(dos_directory);
  // Only which folders these are matters here, not what their names
  // reach: the folders on the way need no new check.
  std::string host_folder = state.ResolveExisting(path, false);
  struct stat target;
  if (host_folder.empty() || stat(host_folder.c_str(), &target) != 0) return false;
  if (path.path == "\\") return false;
  // Each directory above, from the root down to the parent.
  CanonicalPath above = path;
  for (size_t end = 0; end != std::string::npos; end = path.path.find('\\', end + 1)) {
    above.path = end == 0 ? "\\" : path.path.substr(0, end);
    std::string host_above = state.ResolveExisting(above, false);
    struct stat info;
    if (!host_above.empty() && stat(host_above.c_str(), &info) == 0 &&
        info.st_dev == target.st_dev && info.st_ino == target.st_ino)
      return true;
  }
  return false;
}

}  // namespace host
