// DIRSNAP's host hooks (dirsnap_host_report.h).
#include "programs/dirsnap_host_report.h"

#include <time.h>
#include <unistd.h>

#include <string>

#include "machine/host/host_unlisted.h"

namespace dirsnap_host {
namespace {

// The hooks and ListWithHostReport share these counts, which are reset at the start of each
// listing, so a second listing in one process counts from zero.
int left_out = 0;
int directories_listed = 0;

// The progress line is redrawn at most this often, and only on a terminal.
constexpr int64_t kProgressMilliseconds = 100;
// One column short of an 80-column row, so the progress line does not wrap and a carriage return
// goes back to its start.
constexpr size_t kProgressWidth = 79;
bool progress_shown = false;
int64_t last_progress_ms = 0;

// The monotonic clock keeps the redraw interval right when the system time is set during the walk.
int64_t NowMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void WriteToStandardError(const std::string& text) {
  ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

// Takes the progress line back, so a message or the end starts on a clean row.
void ClearProgress() {
  // With no progress line up, nothing is written, so output sent to a file gets no blanks or
  // carriage returns.
  if (!progress_shown) return;
  WriteToStandardError("\r" + std::string(kProgressWidth, ' ') + "\r");
  progress_shown = false;
}

void ShowProgress(const char* directory) {
  // Counted before the terminal and interval tests, so directories whose redraw is skipped still
  // appear in the next number shown.
  ++directories_listed;
  if (!isatty(STDERR_FILENO)) return;
  int64_t now = NowMilliseconds();
  if (now - last_progress_ms < kProgressMilliseconds) return;
  last_progress_ms = now;
  WriteToStandardError("\r" + ProgressLine(directories_listed, directory, kProgressWidth));
  progress_shown = true;
}

void Report(const char* text, const char* detail) {
  ClearProgress();
  dirsnap::WriteMessage(text, detail);
}

void ReportListedDirectory(const char* directory) {
  ShowProgress(directory);
  host::FolderScan scan = host::ScanUnlistedEntries(directory);
  // An unreadable folder adds one to the count, however many entries it holds, since none of them
  // can be seen.
  if (!scan.readable) {
    ++left_out;
    Report("cannot read the folder, listed as empty: ", scan.host_folder.c_str());
    return;
  }
  for (const host::UnlistedEntry& entry : scan.unlisted) {
    ++left_out;
    // The message is built from kind, reason and consequence, for example "folder out of the drive
    // through a link, not listed with its contents: " and then the host path.
    std::string text = entry.folder ? "folder" : "file";
    text += entry.reason == host::UnlistedReason::NoDosName ? " without a DOS 8.3 name"
            : entry.reason == host::UnlistedReason::SameDosName
                ? " with the DOS name of another entry"
                : " out of the drive through a link";
    text += entry.folder ? ", not listed with its contents: " : ", not listed: ";
    Report(text.c_str(), entry.host_path.c_str());
  }
}

bool MayEnter(const char* directory) {
  // Answering false keeps the walk from following a link into its own ancestor, where it would
  // descend without end.
  if (!host::IsOwnAncestor(directory)) return true;
  ++left_out;
  Report("a link back to a parent folder, not entered: ", directory);
  return false;
}

}  // namespace

// With 12 directories the fixed text takes 29 columns. At width 40 that leaves 11, so a
// 20-character directory becomes "..." and its last 8 characters. The test on room keeps the
// unsigned subtraction from wrapping.
std::string ProgressLine(int directories, const std::string& directory, size_t width) {
  std::string line = "dirsnap: " + std::to_string(directories) + " directories, now ";
  if (line.size() >= width) return line.substr(0, width);
  size_t room = width - line.size();
  if (directory.size() <= room) return line + directory;
  return line + "..." + directory.substr(directory.size() - (room > 3 ? room - 3 : 0));
}

dirsnap::ExitCode ListWithHostReport(uint16_t entries_per_pass) {
  left_out = 0;
  directories_listed = 0;
  last_progress_ms = 0;
  dirsnap::ExitCode code =
      dirsnap::MakeListing(dirsnap::WalkHooks{ReportListedDirectory, MayEnter}, entries_per_pass);
  ClearProgress();
  // The count is given only for a listing that was written; the exit code is returned unchanged
  // either way.
  if (code == dirsnap::ExitListed && left_out != 0) {
    std::string count = std::to_string(left_out);
    dirsnap::WriteMessage(count.c_str(), left_out == 1 ? " host entry left out of the listing"
                                                       : " host entries left out of the listing");
  }
  return code;
}

}  // namespace dirsnap_host
