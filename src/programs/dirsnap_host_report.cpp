// DIRSNAP's host hooks (dirsnap_host_report.h).
#include "programs/dirsnap_host_report.h"

#include <string>

#include "machine/host/host_unlisted.h"

namespace dirsnap_host {
namespace {

int left_out = 0;

void ReportListedDirectory(const char* directory) {
  host::FolderScan scan = host::ScanUnlistedEntries(directory);
  if (!scan.readable) {
    ++left_out;
    dirsnap::WriteMessage("cannot read the folder, listed as empty: ", scan.host_folder.c_str());
    return;
  }
  for (const host::UnlistedEntry& entry : scan.unlisted) {
    ++left_out;
    std::string text = entry.folder ? "folder" : "file";
    text += entry.reason == host::UnlistedReason::NoDosName ? " without a DOS 8.3 name"
                                                            : " with the DOS name of another entry";
    text += entry.folder ? ", not listed with its contents: " : ", not listed: ";
    dirsnap::WriteMessage(text.c_str(), entry.host_path.c_str());
  }
}

bool MayEnter(const char* directory) {
  if (!host::IsOwnAncestor(directory)) return true;
  ++left_out;
  dirsnap::WriteMessage("a link back to a parent folder, not entered: ", directory);
  return false;
}

}  // namespace

dirsnap::ExitCode ListWithHostReport(uint16_t entries_per_pass) {
  left_out = 0;
  dirsnap::ExitCode code =
      dirsnap::MakeListing(dirsnap::WalkHooks{ReportListedDirectory, MayEnter}, entries_per_pass);
  if (code == dirsnap::ExitListed && left_out != 0) {
    std::string count = std::to_string(left_out);
    dirsnap::WriteMessage(count.c_str(), left_out == 1 ? " host entry left out of the listing"
                                                       : " host entries left out of the listing");
  }
  return code;
}

}  // namespace dirsnap_host
