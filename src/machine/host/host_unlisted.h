// What a host folder holds that the DOS services of the host machine do not
// show, for a program that lists a drive and must say what it left out:
// entries without a valid 8.3 name, a second entry whose name differs only
// in case from another (both have one DOS name; the services reach one of
// them), links that lead out of the drive, and folders that cannot be read. Also whether a folder
// is one of its own parents again (a symbolic link back up the tree), which a walk must not enter.
// Host-only; works on the active host machine.
#pragma once

#include <string>
#include <vector>

namespace host {

enum class UnlistedReason {
  NoDosName,    // not a valid 8.3 name
  SameDosName,  // another entry of the folder has the same DOS name
  OutOfDrive,   // a link that leads out of the drive's folder
};

struct UnlistedEntry {
  std::string host_path;
  bool folder = false;
  UnlistedReason reason = UnlistedReason::NoDosName;
};

struct FolderScan {
  bool readable = false;                // the folder could be opened
  std::string host_folder;              // empty when the DOS path reaches none
  std::vector<UnlistedEntry> unlisted;  // in host name order
};

// The files and folders of the host folder of `dos_directory` (a full DOS
// path such as "C:\DOS") that find first and find next do not deliver.
FolderScan ScanUnlistedEntries(const char* dos_directory);

// Whether the host folder of `dos_directory` is the same folder as one of
// the directories above it.
bool IsOwnAncestor(const char* dos_directory);

}  // namespace host
