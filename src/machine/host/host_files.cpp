// Files, directory search, drives and directories of the host machine.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "machine/host/host_machine_state.h"
#include "machine/host/host_signing.h"

namespace host {

// The DOS attributes that a POSIX file system has no bits for (hidden,
// system) are kept in the extended attribute user.DOSATTRIB, as Samba and
// Wine write it: a text value of hexadecimal digits after "0x", such as
// "0x22" for hidden and archive. Samba may follow the text with a NUL and
// binary data, which is not read. An entry without the attribute, or on a
// file system without user attributes, has none of these bits.
uint8_t KeptDosAttributes(const std::string& host_path) {
  char value[32];
  ssize_t length = getxattr(host_path.c_str(), kDosAttributeName, value, sizeof value - 1);
  if (length < 3) return 0;
  value[length] = 0;
  if (value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  unsigned bits = 0;
  for (const char* digit = value + 2; *digit != 0; ++digit) {
    char c = *digit;
    int nibble = c >= '0' && c <= '9'   ? c - '0'
                 : c >= 'a' && c <= 'f' ? c - 'a' + 10
                 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                        : -1;
    if (nibble < 0) break;
    bits = (bits << 4 | static_cast<unsigned>(nibble)) & 0xFFFF;
  }
  return static_cast<uint8_t>(bits);
}

bool KeepDosAttributes(const std::string& host_path, uint8_t attributes) {
  char value[8];
  int length = std::snprintf(value, sizeof value, "0x%x", attributes);
  return setxattr(host_path.c_str(), kDosAttributeName, value, static_cast<size_t>(length), 0) == 0;
}

namespace {

using machine::Block;
using machine::FindData;
using machine::Handle;

OpenFileEntry* EntryOf(Handle handle) {
  if (handle < kFirstFileHandle || handle >= kHandleCount) return nullptr;
  OpenFileEntry& entry = ActiveState().handles[handle];
  return entry.fd < 0 ? nullptr : &entry;
}

bool TakeHandle(int fd, Handle* handle) {
  auto& handles = ActiveState().handles;
  for (int i = kFirstFileHandle; i < kHandleCount; ++i) {
    if (handles[i].fd < 0) {
      handles[i].Reset();
      handles[i].fd = fd;
      *handle = static_cast<Handle>(i);
      return true;
    }
  }
  close(fd);
  return false;
}

bool IsRegularFile(const std::string& host_path) {
  struct stat info;
  return stat(host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& host_path) {
  struct stat info;
  return stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Local time of a host modification time as DOS packed words. Years before
// 1980 and after 2107, which DOS cannot hold, are clamped.
void PackStamp(time_t when, uint16_t* date, uint16_t* time_word) {
  struct tm local;
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    *date = (1 << 5) | 1;
    *time_word = 0;
    return;
  }
  if (year > 2107) year = 2107;
  *date = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  *time_word =
      static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

time_t UnpackStamp(uint16_t date, uint16_t time_word) {
  struct tm local {};
  local.tm_year = ((date >> 9) & 0x7F) + 80;
  local.tm_mon = ((date >> 5) & 0x0F) - 1;
  local.tm_mday = date & 0x1F;
  local.tm_hour = (time_word >> 11) & 0x1F;
  local.tm_min = (time_word >> 5) & 0x3F;
  local.tm_sec = (time_word & 0x1F) * 2;
  local.tm_isdst = -1;
  return mktime(&local);
}

// Read-only as DOS sees it: the owner's write bit, as DOS keeps it per
// file, whoever runs the program (root may write anything), or the bit
// kept with the hidden and system ones (Samba keeps it so for its clients).
bool IsReadOnly(const std::string& host_path, const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0 ||
         (KeptDosAttributes(host_path) & machine::AttributeReadOnly) != 0;
}

uint8_t AttributesOf(const std::string& host_path, const struct stat& info) {
  uint8_t attributes = 0;
  if (S_ISDIR(info.st_mode))
    attributes |= machine::AttributeDirectory;
  else
    attributes |= machine::AttributeArchive;
  // Read-only is the owner's write bit, as DOS keeps it per file, whoever
  // runs the program (root may write anything).
  if ((info.st_mode & S_IWUSR) == 0) attributes |= machine::AttributeReadOnly;
  attributes |= KeptDosAttributes(host_path) &
                (machine::AttributeReadOnly | machine::AttributeHidden | machine::AttributeSystem);
  return attributes;
}

// Opens for reading without updating the access time where the host allows
// it (O_NOATIME is for the file's owner): a check leaves no trace. An entry
// that turned into a FIFO does not hold the run up (O_NONBLOCK, which
// changes nothing for regular files); `extra` adds flags. Kept in the drive
// as State::OpenInDrive keeps it.
int OpenForReading(const std::string& host_path, uint8_t drive, int extra = 0) {
  auto& state = ActiveState();
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | extra;
  int fd = state.OpenInDrive(host_path, drive, flags | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = state.OpenInDrive(host_path, drive, flags);
  return fd;
}

// A folder's entries, read through a descriptor that State::OpenInDrive
// opened; null when it cannot be opened.
DIR* OpenFolder(const std::string& host_path, uint8_t drive) {
  int fd = ActiveState().OpenInDrive(host_path, drive, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) close(fd);
  return dir;
}

// A path that the names cache gave may be gone when others renamed or
// deleted it, or turned it into a link: then the cache is forgotten and the
// name resolved once more.
bool GoneFromHost() { return errno == ENOENT || errno == ENOTDIR || errno == ELOOP; }

// Whether a read of a regular file in `directory` comes back short only at
// the file's end: so on the local file systems, which read through the
// page cache. Others may cut a read short before it (FUSE with direct I/O
// returns what its server returns); there a file's size is asked when it
// is opened, as the end of a short read.
bool ShortReadsEndFiles(const std::string& directory) {
  struct statfs info;
  if (statfs(directory.c_str(), &info) != 0) return false;
  switch (static_cast<uint32_t>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:  // also vfat
    case EXFAT_SUPER_MAGIC:
    case ISOFS_SUPER_MAGIC:
    case UDF_SUPER_MAGIC:
    case SQUASHFS_MAGIC:
    case NILFS_SUPER_MAGIC:
    case 0x2FC12FC1u:  // ZFS
      return true;
    default:
      return false;
  }
}

// Opens `path`, its directory resolved once for the files that follow in it
// (the usual case: a run takes the files of a directory in turn). -1 when it
// cannot be opened. The file is opened by its whole host path: a directory
// that others renamed is then not reached through an old descriptor.
// `regular` tells whether the names cache knows the entry as a regular file
// (opened without following a link).
int OpenInDirectory(const CanonicalPath& path, std::string* host_path, bool* regular) {
  auto& state = ActiveState();
  *regular = false;
  size_t last = path.path.rfind('\\');
  if (last == std::string::npos || last + 1 == path.path.size()) return -1;
  // The drive letter and the directory's canonical path, as "C\DOS",
  // compared in place: no key is built for a file of the same directory.
  size_t directory_length = last == 0 ? 1 : last;
  const std::string& open_directory = state.open_directory_dos;
  bool same_directory =
      open_directory.size() == directory_length + 1 &&
      open_directory[0] == static_cast<char>('A' + path.drive) &&
      open_directory.compare(1, directory_length, path.path, 0, directory_length) == 0;
  if (!same_directory) {
    state.ForgetOpenDirectory();
    CanonicalPath directory = path;
    directory.path.assign(path.path, 0, directory_length);
    std::string host_directory = state.ResolveExisting(directory, false);
    if (host_directory.empty()) return -1;
    // What the cache knows of the entries holds from the time the run
    // enters their directory, not from an older reading.
    state.RecheckNames(host_directory);
    state.open_directory_short_reads_end = ShortReadsEndFiles(host_directory);
    state.open_directory_dos.assign(1, static_cast<char>('A' + path.drive));
    state.open_directory_dos += directory.path;
    state.open_directory_host = std::move(host_directory);
  }
  const char* name = path.path.c_str() + last + 1;
  const HostEntry* entry = nullptr;
  // The open directory's names, as last read, without hashing its host
  // path; a name they do not hold goes through CachedName (read again).
  if (state.open_directory_names != nullptr) {
    auto found = state.open_directory_names->host_names.find(name);
    if (found != state.open_directory_names->host_names.end()) entry = &found->second;
  }
  if (entry == nullptr) {
    entry = state.CachedName(state.open_directory_host, name);
    if (entry == nullptr) return -1;
    auto known = state.names.find(state.open_directory_host);
    state.open_directory_names = known == state.names.end() ? nullptr : &known->second;
  }
  host_path->assign(state.open_directory_host);
  *host_path += '/';
  *host_path += entry->name;
  // The directory lies in the drive; a link in it may lead out.
  if (entry->link && !state.InsideDrive(*host_path, path.drive)) return -1;
  // An entry known as a regular file is opened as one: should it have
  // become a link since, the open fails (ELOOP) and the name is resolved
  // again, so that no link is followed unchecked.
  *regular = entry->regular;
  return OpenForReading(*host_path, path.drive, entry->regular ? O_NOFOLLOW : 0);
}

// Asks the host what an open file is, once.
bool KnowStat(OpenFileEntry* entry) {
  if (entry->stat_known) return true;
  if (fstat(entry->fd, &entry->info) != 0) return false;
  entry->stat_known = true;
  return true;
}

bool OpenFile(const char* name, Handle* handle) {
  auto& state = ActiveState();
  CanonicalPath path = state.Canonical(name);
  if (!path.ok) return false;
  // The path is built in the handle's own string, kept from its last use:
  // no allocation per file.
  std::string& host_path = state.opening_path;
  bool regular = false;
  int fd = OpenInDirectory(path, &host_path, &regular);
  if (fd < 0 && GoneFromHost()) {
    state.ForgetNames();
    fd = OpenInDirectory(path, &host_path, &regular);
  }
  if (fd < 0) return false;
  // DOS opens no directories or devices: what the cache does not know as a
  // regular file is asked of the host, and so is a file whose short read
  // would not tell its end.
  bool stat_needed = !regular || !state.open_directory_short_reads_end;
  struct stat info;
  if (stat_needed && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    return false;
  }
  if (!TakeHandle(fd, handle)) return false;
  OpenFileEntry& entry = state.handles[*handle];
  if (stat_needed) {
    entry.info = info;
    entry.stat_known = true;
  }
  entry.read_only = true;
  entry.host_path.swap(host_path);
  entry.dos_name.assign(path.path, path.path.rfind('\\') + 1);
  entry.directory_serial = state.open_directory_serial;
  return true;
}

bool CreateFile(const char* name, Handle* handle) {
  CanonicalPath path = ActiveState().Canonical(name);
  // The folders on the way need no new check: the open below stays in the
  // drive.
  std::string host_path = ActiveState().ResolveForCreate(path, false);
  if (host_path.empty() || IsDirectory(host_path)) return false;
  // DOS refuses to empty a read-only file.
  struct stat info;
  if (stat(host_path.c_str(), &info) == 0 && IsReadOnly(host_path, info)) return false;
  int fd = ActiveState().OpenInDrive(host_path, path.drive, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                                     0644);
  if (fd < 0) return false;
  ActiveState().ForgetNames();
  return TakeHandle(fd, handle);
}

bool ReadFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done) {
  *done = 0;
  OpenFileEntry* entry = EntryOf(handle);
  if (entry == nullptr) return false;
  uint8_t* target = BlockBytes(block, offset, count);
  // A host read may deliver less than asked before the end; DOS delivers
  // less only at the end, so keep reading.
  uint32_t total = 0;
  while (total < count) {
    ssize_t got = read(entry->fd, target + total, count - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    total += static_cast<uint32_t>(got);
  }
  entry->position += total;
  *done = static_cast<uint16_t>(total);
  return true;
}

// The predefined handles that a program may write to, as on DOS: 1 is
// standard output, 2 standard error; they reach the host's fds 1 and 2.
constexpr Handle kStandardOutput = 1;
constexpr Handle kStandardError = 2;

bool WriteFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done) {
  *done = 0;
  int fd = handle == kStandardOutput || handle == kStandardError ? handle : -1;
  OpenFileEntry* entry = nullptr;
  if (fd < 0) {
    entry = EntryOf(handle);
    if (entry == nullptr) return false;
    fd = entry->fd;
  }
  if (count == 0) {  // DOS cuts the file off here
    off_t position = lseek(fd, 0, SEEK_CUR);
    return position >= 0 && ftruncate(fd, position) == 0;
  }
  const uint8_t* source = BlockBytes(block, offset, count);
  uint32_t total = 0;
  while (total < count) {
    ssize_t put = write(fd, source + total, count - total);
    if (put < 0) {
      if (errno == EINTR) continue;
      // Disk full shows as a short count, as DOS reports it.
      if (errno == ENOSPC || errno == EFBIG) break;
      return false;
    }
    total += static_cast<uint32_t>(put);
  }
  if (entry != nullptr) entry->position += total;
  *done = static_cast<uint16_t>(total);
  return true;
}

bool SeekFile(Handle handle, uint8_t origin, int32_t offset, uint32_t* position) {
  OpenFileEntry* entry = EntryOf(handle);
  if (entry == nullptr || origin > 2) return false;
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  off_t moved = lseek(entry->fd, offset, kWhence[origin]);
  // DOS positions are 32 bits wide.
  if (moved < 0) return false;
  entry->position = static_cast<uint64_t>(moved);
  if (moved > off_t{0xFFFFFFFF}) return false;
  *position = static_cast<uint32_t>(moved);
  return true;
}

// A regular file read as read(2) delivers it, except that a read that
// comes back short is taken as the end, so that no read is made only to see
// the end again. Where the size at opening is not known, the file lies on
// a file system that cuts a read short only at the end (ShortReadsEndFiles;
// or for a fatal signal, which ends the run); where it is known, a short
// read before it is read on.
struct DescriptorReader {
  int fd;
  bool size_known;
  uint64_t size;
  uint64_t position;
  bool ended = false;
};

long ReadDescriptor(void* context, uint8_t* target, size_t count) {
  auto* reader = static_cast<DescriptorReader*>(context);
  if (reader->ended) return 0;
  for (;;) {
    ssize_t got = read(reader->fd, target, count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return got;
    reader->position += static_cast<uint64_t>(got);
    reader->ended = static_cast<size_t>(got) < count &&
                    (!reader->size_known || reader->position >= reader->size);
    return got;
  }
}

// The order of DOS names in a listing: the name, then the extension, each
// padded with blanks.
std::string OrderKey(const std::string& dos_name) {
  size_t dot = dos_name.find('.');
  std::string key = dos_name.substr(0, dot);
  key.resize(8, ' ');
  if (dot != std::string::npos) key += dos_name.substr(dot + 1);
  key.resize(11, ' ');
  return key;
}

// Files signed one after another in a directory make a run: the next
// kAheadFiles files in its order are planned for signing ahead, once the
// files signed so far hold kAheadMeanBytes on average. Below that, the
// calls of the workers slow those of the run more than their reading saves
// it (measured with bench/drive.sh: 200,000 files of 15 kB on average took
// 60 % longer, 20,000 of 110 kB 15 % less).
constexpr size_t kAheadFiles = 16;
constexpr uint64_t kAheadMeanBytes = 48 * 1024;

void PlanAhead(const OpenFileEntry& entry, uint16_t chunk) {
  auto& state = ActiveState();
  if (entry.directory_serial != state.open_directory_serial) return;
  if (entry.directory_serial != state.signed_serial) {
    state.signed_serial = entry.directory_serial;
    state.signed_in_a_row = 0;
    state.planned_through = 0;
  }
  state.signed_bytes += entry.position;
  ++state.signed_files;
  if (++state.signed_in_a_row < 2 || state.signed_bytes < state.signed_files * kAheadMeanBytes)
    return;
  auto names = state.names.find(state.open_directory_host);
  if (names == state.names.end()) return;
  std::vector<std::string>& ordered = names->second.ordered;
  if (ordered.empty()) {
    for (const auto& [dos_name, host_entry] : names->second.host_names) ordered.push_back(dos_name);
    std::sort(ordered.begin(), ordered.end(),
              [](const std::string& a, const std::string& b) { return OrderKey(a) < OrderKey(b); });
  }
  std::string key = OrderKey(entry.dos_name);
  size_t next =
      static_cast<size_t>(std::upper_bound(ordered.begin(), ordered.end(), key,
                                           [](const std::string& k, const std::string& name) {
                                             return k < OrderKey(name);
                                           }) -
                          ordered.begin());
  size_t from = std::max(next, state.planned_through);
  size_t to = std::min(ordered.size(), next + kAheadFiles);
  if (from >= to) return;
  std::vector<std::string> paths;
  // Only what the reading knows as regular files: opening a FIFO would wait
  // for a writer, or stand in for the reader that one waits for.
  for (size_t i = from; i < to; ++i) {
    const HostEntry& host_entry = names->second.host_names[ordered[i]];
    if (host_entry.regular) paths.push_back(state.open_directory_host + "/" + host_entry.name);
  }
  state.planned_through = to;
  if (!state.ahead) state.ahead = std::make_unique<SignAhead>();
  state.ahead->Plan(paths, chunk);
}

// Adds the sums of a whole file, signed from zero, to `sums`.
void AddWholeFile(const machine::SignatureSums& file, uint64_t size, machine::SignatureSums* sums) {
  sums->checksum_a = static_cast<uint16_t>(sums->checksum_a + file.checksum_a);
  sums->checksum_b = static_cast<uint16_t>(sums->checksum_b + file.checksum_b);
  machine::AddLength(sums, static_cast<uint32_t>(size));
  sums->last_chunk = file.last_chunk;
}

// The file read in large pieces, its chunks summed by the SIMD kernels. A
// file whose size is not known yet has its first piece read before the
// size is asked: most files end there. A file of a few chunks or more has
// its whole chunks up to its size signed in ranges on several threads, the
// rest read on from there as any file. A file that was signed ahead,
// unchanged since, takes that result (see sign_ahead.h).
bool SignFile(Handle handle, Block /*block*/, uint16_t chunk, machine::SignatureSums* sums) {
  OpenFileEntry* entry = EntryOf(handle);
  if (entry == nullptr) return false;
  auto& state = ActiveState();
  uint64_t start = entry->position;
  machine::SignatureSums ahead;
  if (start == 0 && state.ahead && state.ahead->Holds(entry->host_path) && KnowStat(entry)) {
    uint64_t size = static_cast<uint64_t>(entry->info.st_size);
    if (size <= kAheadMaxBytes && state.ahead->Take(entry->host_path, entry->info, chunk, &ahead) &&
        lseek(entry->fd, static_cast<off_t>(size), SEEK_SET) >= 0) {
      AddWholeFile(ahead, size, sums);
      entry->position = size;
      PlanAhead(*entry, chunk);
      return true;
    }
  }
  if (!entry->stat_known) {
    DescriptorReader first{entry->fd, false, 0, start};
    PieceSigned piece = SignPiece(ReadDescriptor, &first, chunk, sums);
    entry->position = first.position;
    if (piece == PieceSigned::Failed) return false;
    if (piece == PieceSigned::End) {
      PlanAhead(*entry, chunk);
      return true;
    }
    if (!KnowStat(entry)) return false;
    start = entry->position;
  }
  uint64_t size = static_cast<uint64_t>(entry->info.st_size);
  if (size > start && size - start >= kParallelSigningBytes) {
    uint64_t end = start + (size - start) / chunk * chunk;
    machine::SignatureSums ranges = *sums;
    RangesRead read = SignRanges(entry->fd, start, end, chunk, &ranges);
    if (read == RangesRead::Failed) return false;
    // A file that shrank meanwhile is read on in order from where it was.
    if (read == RangesRead::Whole && lseek(entry->fd, static_cast<off_t>(end), SEEK_SET) >= 0) {
      *sums = ranges;
      start = end;
    }
  }
  DescriptorReader reader{entry->fd, true, size, start};
  bool read = SignStream(ReadDescriptor, &reader, chunk, sums);
  entry->position = reader.position;
  if (read) PlanAhead(*entry, chunk);
  return read;
}

bool CloseFile(Handle handle) {
  OpenFileEntry* entry = EntryOf(handle);
  if (entry == nullptr) return false;
  if (entry->read_only)
    ActiveState().closing.Add(entry->fd);
  else
    close(entry->fd);
  entry->Reset();
  return true;
}

bool DeleteFile(const char* name) {
  std::string host_path = ActiveState().ResolveExisting(ActiveState().Canonical(name));
  if (host_path.empty() || !IsRegularFile(host_path)) return false;
  // DOS refuses to delete a read-only file (IsReadOnly, not access(), which
  // grants everything to root).
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0 || IsReadOnly(host_path, info)) return false;
  ActiveState().ForgetNames();
  return unlink(host_path.c_str()) == 0;
}

bool RenameFile(const char* from, const char* to) {
  CanonicalPath source = ActiveState().Canonical(from);
  CanonicalPath target = ActiveState().Canonical(to);
  if (!source.ok || !target.ok || source.drive != target.drive) return false;
  std::string source_path = ActiveState().ResolveExisting(source);
  if (source_path.empty()) return false;
  if (!ActiveState().ResolveExisting(target).empty()) return false;  // the target exists
  std::string target_path = ActiveState().ResolveForCreate(target);
  if (target_path.empty()) return false;
  ActiveState().ForgetNames();
  return rename(source_path.c_str(), target_path.c_str()) == 0;
}

bool GetFileStamp(Handle handle, uint16_t* date, uint16_t* time_word) {
  OpenFileEntry* entry = EntryOf(handle);
  struct stat info;
  if (entry == nullptr || fstat(entry->fd, &info) != 0) return false;
  PackStamp(info.st_mtime, date, time_word);
  return true;
}

bool SetFileStamp(Handle handle, uint16_t date, uint16_t time_word) {
  OpenFileEntry* entry = EntryOf(handle);
  if (entry == nullptr) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = UnpackStamp(date, time_word);
  times[1].tv_nsec = 0;
  return futimens(entry->fd, times) == 0;
}

bool NextFound(FindData* found) {
  auto& state = ActiveState();
  if (state.search_next >= state.search.size()) return false;
  *found = state.search[state.search_next++].data;
  return true;
}

bool FindFirst(const char* pattern, uint8_t attributes, FindData* found) {
  auto& state = ActiveState();
  state.search.clear();
  state.search_next = 0;
  CanonicalPath path = state.Canonical(pattern, true);
  if (!path.ok || path.path == "\\") return false;
  size_t last = path.path.rfind('\\');
  std::string mask = path.path.substr(last + 1);
  CanonicalPath directory = path;
  directory.path = last == 0 ? "\\" : path.path.substr(0, last);
  // The folders on the way need no new check: OpenFolder stays in the drive.
  std::string host_directory = state.ResolveExisting(directory, false);
  DIR* dir = host_directory.empty() ? nullptr : OpenFolder(host_directory, path.drive);
  if (dir == nullptr && !host_directory.empty() && GoneFromHost()) {
    state.ForgetNames();
    host_directory = state.ResolveExisting(directory, false);
    dir = host_directory.empty() ? nullptr : OpenFolder(host_directory, path.drive);
  }
  if (dir == nullptr) return false;
  // Host entries whose names differ only in case share one DOS name; DOS
  // sees only the one that opening the name reaches (FindEntry: the exact
  // spelling, else the first in the folder). The others are not found.
  constexpr size_t kNotListed = ~size_t{0};
  std::map<std::string, size_t> listed_as;  // DOS name -> place in search
  while (dirent* entry = readdir(dir)) {
    std::string name = ShortNameOf(entry->d_name);
    if (name.empty() || !MatchesWildcard(mask, name)) continue;
    auto earlier = listed_as.find(name);
    if (earlier != listed_as.end()) {
      if (name != entry->d_name) continue;
      if (earlier->second != kNotListed) state.search[earlier->second].data.name[0] = '\0';
    }
    listed_as[name] = kNotListed;
    std::string host_path = host_directory + "/" + entry->d_name;
    struct stat info;
    if (stat(host_path.c_str(), &info) != 0) continue;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    // A link out of the drive reaches nothing, so it is not found either:
    // its size and date are those of what lies outside.
    struct stat link_info;
    bool link = entry->d_type == DT_LNK ||
                (entry->d_type == DT_UNKNOWN && lstat(host_path.c_str(), &link_info) == 0 &&
                 S_ISLNK(link_info.st_mode));
    if (link && !state.InsideDrive(host_path, path.drive)) continue;
    uint8_t entry_attributes = AttributesOf(host_path, info);
    // As DOS: directories, hidden and system entries only when asked for.
    uint8_t special = entry_attributes & (machine::AttributeDirectory | machine::AttributeHidden |
                                          machine::AttributeSystem);
    if ((special & ~attributes) != 0) continue;
    SearchEntry result;
    result.data.attribute = entry_attributes;
    PackStamp(info.st_mtime, &result.data.date, &result.data.time);
    result.data.size =
        info.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
    std::strncpy(result.data.name, name.c_str(), sizeof result.data.name - 1);
    listed_as[name] = state.search.size();
    state.search.push_back(result);
  }
  closedir(dir);
  std::erase_if(state.search, [](const SearchEntry& entry) { return entry.data.name[0] == '\0'; });
  return NextFound(found);
}

uint8_t GetCurrentDrive() { return ActiveState().current_drive; }

void SelectDrive(uint8_t drive) {
  auto& state = ActiveState();
  if (drive < 26 && !state.config.drive_roots[drive].empty()) state.current_drive = drive;
}

bool GetCurrentDirectory(char path[64]) {
  const std::string& current = ActiveState().current_directories[ActiveState().current_drive];
  std::string without_root = current.substr(1);
  if (without_root.size() > 63) without_root.resize(63);
  std::memcpy(path, without_root.c_str(), without_root.size() + 1);
  return true;
}

bool ChangeDirectory(const char* name) {
  auto& state = ActiveState();
  CanonicalPath path = state.Canonical(name);
  std::string host_path = state.ResolveExisting(path, false);
  if (!host_path.empty() && !IsDirectory(host_path) && GoneFromHost()) {
    state.ForgetNames();
    host_path = state.ResolveExisting(path, false);
  }
  if (host_path.empty() || !IsDirectory(host_path)) return false;
  state.current_directories[path.drive] = path.path;
  return true;
}

}  // namespace

void FillFileServices(machine::Services* services) {
  services->open_file = OpenFile;
  services->create_file = CreateFile;
  services->read_file = ReadFile;
  services->write_file = WriteFile;
  services->seek_file = SeekFile;
  services->sign_file = SignFile;
  services->close_file = CloseFile;
  services->delete_file = DeleteFile;
  services->rename_file = RenameFile;
  services->get_file_stamp = GetFileStamp;
  services->set_file_stamp = SetFileStamp;
  services->find_first = FindFirst;
  services->find_next = NextFound;
  services->get_current_drive = GetCurrentDrive;
  services->select_drive = SelectDrive;
  services->get_current_directory = GetCurrentDirectory;
  services->change_directory = ChangeDirectory;
}

}  // namespace host
