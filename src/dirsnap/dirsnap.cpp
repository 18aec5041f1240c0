// DIRSNAP's run: the command line, the drive, the depth-first walk in name
// order, the listing file and the messages (dirsnap.h).
//
// The walk keeps no list of directories: the path of the directory being
// listed is its whole state. After a directory's tree is done the walk goes
// back to its parent and searches the parent again for the next
// subdirectory in name order after the one just left, so any depth and any
// number of subdirectories need no more than the path.
#include "dirsnap/dirsnap.h"

#include <cstring>

#include "dirsnap/entry_order.h"
#include "dirsnap/listing_lines.h"
#include "dirsnap/listing_output.h"
#include "machine/machine.h"

namespace dirsnap {
namespace {

constexpr char kListingName[] = "DIR_FILS.LST";
constexpr uint32_t kBlockParagraphs = 0x1000;  // 64 KB
constexpr uint32_t kMessageParagraphs = 32;    // 512 bytes
// Files, subdirectories, hidden and system entries (16h).
constexpr uint8_t kSearchAttributes =
    machine::AttributeDirectory | machine::AttributeHidden | machine::AttributeSystem;

struct SnapState {
  WalkHooks hooks;
  machine::Block message_block;
  ListingOutput output;
  EntryHeap entries;
  uint8_t drive;
  char drive_letter;
  char path[kMaxPathLength + 1];  // of the directory being listed: "\" or "\A\B"
  uint16_t path_length;
  // Where DIR_FILS.LST itself is written, "\..." on the current drive; it is
  // left out of the listing, which cannot give its own size and time.
  bool output_on_drive;
  char output_directory[66];
  uint16_t directory_date;  // the stamp of the directory being listed, for
  uint16_t directory_time;  // its "." and ".." lines
  uint32_t directories;
  uint32_t files;
  uint64_t bytes;
  ListingLine line;
  char pattern[2 + kMaxPathLength + 5];         // "X:" path "\*.*"
  char full_path[2 + kMaxPathLength + 1 + 13];  // "X:" path, maybe "\" and a name
  char message[320];
};

SnapState State;

void AppendText(char* text, size_t size, const char* more) {
  size_t length = std::strlen(text);
  size_t adding = std::strlen(more);
  if (adding > size - 1 - length) adding = size - 1 - length;
  std::memcpy(text + length, more, adding);
  text[length + adding] = '\0';
}

void WriteToHandle(machine::Handle handle, const char* text) {
  if (State.message_block.id == 0) return;
  uint16_t length = static_cast<uint16_t>(std::strlen(text));
  machine::StoreBlock(State.message_block, 0, text, length);
  uint16_t done = 0;
  machine::WriteFile(handle, State.message_block, 0, length, &done);
}

void WriteMessage3(const char* text, const char* detail, const char* more) {
  State.message[0] = '\0';
  AppendText(State.message, sizeof State.message - 2, "dirsnap: ");
  AppendText(State.message, sizeof State.message - 2, text);
  AppendText(State.message, sizeof State.message - 2, detail);
  AppendText(State.message, sizeof State.message - 2, more);
  AppendText(State.message, sizeof State.message, "\r\n");
  WriteToHandle(2, State.message);
}

// The full path of the directory being listed, with `name` below it when
// one is given.
const char* FullPath(const char* name = "") {
  char* text = State.full_path;
  text[0] = State.drive_letter;
  text[1] = ':';
  text[2] = '\0';
  AppendText(text, sizeof State.full_path, State.path);
  if (name[0] != '\0') {
    if (State.path_length > 1) AppendText(text, sizeof State.full_path, "\\");
    AppendText(text, sizeof State.full_path, name);
  }
  return text;
}

const char* SearchPattern() {
  State.pattern[0] = '\0';
  AppendText(State.pattern, sizeof State.pattern, FullPath());
  AppendText(State.pattern, sizeof State.pattern, State.path_length > 1 ? "\\*.*" : "*.*");
  return State.pattern;
}

void Put(const ListingLine& line) { PutLine(&State.output, line); }

void PutText(const char* text) {
  TextLine(text, &State.line);
  Put(State.line);
}

bool SameText(const char* a, const char* b) {
  size_t length = std::strlen(a);
  return length == std::strlen(b) && std::memcmp(a, b, length) == 0;
}

bool IsDirectory(const machine::FindData& entry) {
  return (entry.attribute & machine::AttributeDirectory) != 0;
}

// Entries that the listing does not show as found: "." and ".." (written
// by the walk itself), a volume label, and the listing file being written.
bool IsLeftOut(const machine::FindData& entry) {
  if (entry.name[0] == '.' || (entry.attribute & machine::AttributeVolume)) return true;
  return State.output_on_drive && !IsDirectory(entry) && SameText(entry.name, kListingName) &&
         SameText(State.path, State.output_directory);
}

void PutDotEntry(const char* name) {
  machine::FindData dot;
  dot.attribute = machine::AttributeDirectory;
  dot.date = State.directory_date;
  dot.time = State.directory_time;
  std::memcpy(dot.name, name, std::strlen(name) + 1);
  EntryLine(dot, &State.line);
  Put(State.line);
}

// Writes the section of the directory in `State.path`: in passes of as many
// entries as the block holds, each after the last name of the one before.
void ListDirectory() {
  ++State.directories;
  DirectoryLine(State.drive_letter, State.path, &State.line);
  Put(State.line);
  PutText("");
  if (State.path_length > 1) {
    PutDotEntry(".");
    PutDotEntry("..");
  }
  uint32_t files = 0;
  uint64_t bytes = 0;
  bool have_bound = false;
  SortKey bound;
  do {
    ClearHeap(&State.entries);
    machine::FindData found;
    bool more = machine::FindFirst(SearchPattern(), kSearchAttributes, &found);
    for (; more; more = machine::FindNext(&found)) {
      if (IsLeftOut(found)) continue;
      if (have_bound && CompareKeys(KeyOf(found.name), bound) <= 0) continue;
      OfferEntry(&State.entries, found);
    }
    SortHeap(&State.entries);
    for (uint16_t i = 0; i < State.entries.count; ++i) {
      machine::FindData entry = EntryAt(State.entries, i);
      bound = KeyOf(entry.name);
      have_bound = true;
      EntryLine(entry, &State.line);
      Put(State.line);
      if (!IsDirectory(entry)) {
        ++files;
        bytes += entry.size;
      }
    }
  } while (State.entries.overflowed && !State.output.failed);
  CountLine(files, bytes, &State.line);
  Put(State.line);
  PutText("");
  State.files += files;
  State.bytes += bytes;
  if (State.hooks.directory_listed != nullptr) State.hooks.directory_listed(FullPath());
}

// Enters the first subdirectory of the directory in `State.path` whose name
// orders after `after` (all of them for an empty `after`) and that can be
// entered; false when there is none.
bool EnterNextSubdirectory(const char* after) {
  bool have_bound = after[0] != '\0';
  SortKey bound = KeyOf(after);
  for (;;) {
    machine::FindData best;
    SortKey best_key;
    bool have_best = false;
    machine::FindData found;
    bool more = machine::FindFirst(SearchPattern(), kSearchAttributes, &found);
    for (; more; more = machine::FindNext(&found)) {
      if (!IsDirectory(found) || IsLeftOut(found)) continue;
      SortKey key = KeyOf(found.name);
      if (have_bound && CompareKeys(key, bound) <= 0) continue;
      if (have_best && CompareKeys(key, best_key) >= 0) continue;
      best = found;
      best_key = key;
      have_best = true;
    }
    if (!have_best) return false;
    bound = best_key;
    have_bound = true;
    size_t name_length = std::strlen(best.name);
    size_t separator = State.path_length > 1 ? 1 : 0;
    if (State.path_length + separator + name_length > kMaxPathLength) {
      // The listing reader could not hold the path.
      WriteMessage3("path too long, its tree is not listed: ", FullPath(best.name), "");
      continue;
    }
    if (State.hooks.may_enter != nullptr && !State.hooks.may_enter(FullPath(best.name))) continue;
    if (separator != 0) State.path[State.path_length++] = '\\';
    std::memcpy(State.path + State.path_length, best.name, name_length + 1);
    State.path_length = static_cast<uint16_t>(State.path_length + name_length);
    State.directory_date = best.date;
    State.directory_time = best.time;
    return true;
  }
}

// The whole drive from its root, each directory before its subdirectories'
// trees.
void Walk() {
  State.path[0] = '\\';
  State.path[1] = '\0';
  State.path_length = 1;
  ListDirectory();
  char after[13] = "";
  while (!State.output.failed) {
    if (EnterNextSubdirectory(after)) {
      ListDirectory();
      after[0] = '\0';
      continue;
    }
    if (State.path_length == 1) return;
    // Back to the parent; the directory just left is where its search goes on.
    uint16_t last = State.path_length;
    while (State.path[last - 1] != '\\') --last;
    std::memcpy(after, State.path + last, State.path_length - last + 1);
    State.path_length = last == 1 ? 1 : static_cast<uint16_t>(last - 1);
    State.path[State.path_length] = '\0';
  }
}

// The drive named by the command tail, the current drive when it names
// none; -1 when the tail holds anything but one "X:".
int DriveOfCommandTail() {
  uint8_t tail[128];
  machine::CommandTail(tail);
  const uint8_t* c = tail + 1;
  const uint8_t* end = tail + 1 + (tail[0] > 126 ? 126 : tail[0]);
  auto skip_blanks = [&c, end] {
    while (c < end && (*c == ' ' || *c == '\t')) ++c;
  };
  skip_blanks();
  if (c == end || *c == '\r') return machine::GetCurrentDrive();
  uint8_t letter = *c;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<uint8_t>(letter - 32);
  if (letter < 'A' || letter > 'Z' || end - c < 2 || c[1] != ':') return -1;
  c += 2;
  skip_blanks();
  if (c != end && *c != '\r') return -1;
  return letter - 'A';
}

// Selecting a drive that does not exist leaves the current drive as it was.
bool DriveExists(uint8_t drive) {
  uint8_t current = machine::GetCurrentDrive();
  if (drive == current) return true;
  machine::SelectDrive(drive);
  bool exists = machine::GetCurrentDrive() == drive;
  machine::SelectDrive(current);
  return exists;
}

// The drive's volume label as DIR shows it (the 11 characters without the
// point that the search puts in); empty when it has none.
void FindVolumeLabel(char label[13]) {
  label[0] = '\0';
  machine::FindData found;
  char root[] = "X:\\*.*";
  root[0] = State.drive_letter;
  bool more = machine::FindFirst(root, machine::AttributeVolume, &found);
  for (; more; more = machine::FindNext(&found)) {
    if ((found.attribute & machine::AttributeVolume) == 0) continue;
    size_t length = 0;
    for (const char* c = found.name; *c != '\0' && length < 12; ++c)
      if (*c != '.') label[length++] = *c;
    label[length] = '\0';
    return;
  }
}

void NoteOutputDirectory() {
  char current[64];
  State.output_on_drive =
      machine::GetCurrentDrive() == State.drive && machine::GetCurrentDirectory(current);
  State.output_directory[0] = '\\';
  State.output_directory[1] = '\0';
  if (State.output_on_drive)
    AppendText(State.output_directory, sizeof State.output_directory, current);
}

void WriteSummary() {
  char number[28];
  char* text = State.message;
  text[0] = '\0';
  AppendText(text, sizeof State.message, kListingName);
  AppendText(text, sizeof State.message, " written: ");
  FormatGrouped(State.directories, number);
  AppendText(text, sizeof State.message, number);
  AppendText(text, sizeof State.message, " dir(s), ");
  FormatGrouped(State.files, number);
  AppendText(text, sizeof State.message, number);
  AppendText(text, sizeof State.message, " file(s)\r\n");
  WriteToHandle(1, text);
}

}  // namespace

void WriteMessage(const char* text, const char* detail) { WriteMessage3(text, detail, ""); }

ExitCode MakeListing(const WalkHooks& hooks, uint16_t entries_per_pass) {
  State = SnapState{};
  State.hooks = hooks;
  // A DOS program owns all memory at its start: blocks come after it gives
  // back what it does not use.
  machine::ShrinkMemory();
  if (!machine::AllocateBlock(kMessageParagraphs, &State.message_block)) return ExitNoMemory;
  int drive = DriveOfCommandTail();
  if (drive < 0) {
    WriteMessage("usage: dirsnap [X:]  (writes DIR_FILS.LST of drive X: or the current drive)");
    return ExitBadDrive;
  }
  State.drive = static_cast<uint8_t>(drive);
  State.drive_letter = static_cast<char>('A' + drive);
  if (!DriveExists(State.drive)) {
    char name[] = "X:";
    name[0] = State.drive_letter;
    WriteMessage3("drive ", name, " does not exist");
    return ExitBadDrive;
  }
  if (!machine::AllocateBlock(kBlockParagraphs, &State.entries.block) ||
      !machine::AllocateBlock(kBlockParagraphs, &State.output.block)) {
    WriteMessage("not enough memory");
    return ExitNoMemory;
  }
  State.entries.capacity = static_cast<uint16_t>(kBlockParagraphs * 16 / sizeof(machine::FindData));
  if (entries_per_pass != 0 && entries_per_pass < State.entries.capacity)
    State.entries.capacity = entries_per_pass;
  NoteOutputDirectory();
  if (!CreateListingFile(&State.output, kListingName)) {
    WriteMessage("cannot create ", kListingName);
    return ExitNotWritten;
  }
  char label[13];
  FindVolumeLabel(label);
  VolumeLine(State.drive_letter, label, &State.line);
  Put(State.line);
  Walk();
  PutText("     Total files listed:");
  CountLine(State.files, State.bytes, &State.line);
  Put(State.line);
  if (!FinishListingFile(&State.output)) {
    DiscardListingFile(&State.output, kListingName);
    WriteMessage3("cannot write ", kListingName,
                  " (disk full?); the incomplete listing is deleted");
    return ExitNotWritten;
  }
  WriteSummary();
  return ExitListed;
}

void DirsnapMain() { machine::Exit(MakeListing(WalkHooks{nullptr, nullptr})); }

}  // namespace dirsnap
