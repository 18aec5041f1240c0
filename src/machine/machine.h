// The DOS and BIOS services that both programs use, and nothing else.
//
// The core reaches the machine only through the wrappers declared at the end
// of this file. Each back end fills in one `Services` table: the host (POSIX
// files under a drive mapping, an in-memory PC text screen, a terminal), the
// headless test machine (the host with scripted keys and fault injection) and
// real-mode DOS. The wrappers are the only call path, so checks and fault
// injection live in one place.
//
// Sections: handles and blocks; directory search data; signature sums; the
// service table; the wrappers; the portable file signing.
//
// This header is part of the freestanding core: it uses only <cstdint> and
// <cstddef>.
#pragma once

#include <cstddef>
#include <cstdint>

namespace machine {

// A DOS file handle.
using Handle = uint16_t;

// A memory block taken from DOS (48h). On DOS it is a segment of far memory;
// on the host an index into the host's block table. The core never touches a
// block's bytes directly, only through the block wrappers below, so a block
// can live outside the program's 64 KB.
struct Block {
  uint16_t id = 0;  // segment (DOS) or table index + 1 (host); 0 = none
};

// The part of the DOS disk transfer area that find first and find next fill.
struct FindData {
  uint8_t attribute = 0;  // DTA offset 15h
  uint16_t time = 0;      // 16h, DOS packed time
  uint16_t date = 0;      // 18h, DOS packed date
  uint32_t size = 0;      // 1Ah
  char name[13] = {};     // 1Eh, ASCIIZ, upper case
};

// DOS file attribute bits.
enum : uint8_t {
  AttributeReadOnly = 0x01,
  AttributeHidden = 0x02,
  AttributeSystem = 0x04,
  AttributeVolume = 0x08,
  AttributeDirectory = 0x10,
  AttributeArchive = 0x20,
};

// The running sums of a file signature, as the signing service leaves them.
// Every field wraps at its width.
struct SignatureSums {
  uint16_t checksum_a = 0;  // every byte added
  uint16_t checksum_b = 0;  // every byte XOR its countdown added
  uint16_t length[3] = {};  // bytes taken, 48 bits: low, middle, high word
  uint16_t last_chunk = 0;  // bytes of the last chunk read (0 after an exact multiple)
};

// One slot for every service; the order follows the DOS and BIOS table.
// A back end fills every slot. A slot returning bool reports DOS success.
struct Services {
  // Memory: DOS 4Ah, 48h. `paragraphs` is the block size in 16-byte units.
  void (*shrink_memory)();
  bool (*allocate_block)(uint32_t paragraphs, Block* block);
  // Block access. Offsets and counts stay inside the block.
  void (*load_block)(Block block, uint32_t offset, void* target, uint16_t count);
  void (*store_block)(Block block, uint32_t offset, const void* source, uint16_t count);
  void (*fill_block)(Block block, uint32_t offset, uint8_t value, uint32_t count);
  // Exit, DOS 4Ch. Does not return (a pointer cannot carry [[noreturn]] in
  // standard C++; the Exit wrapper states it).
  void (*exit)(uint8_t code);
  // Files: DOS 3Dh (read-only), 3Ch (archive attribute), 3Fh, 40h, 3Eh, 41h,
  // 56h, 57h. Read and write move bytes between the file and a block; a
  // write of 0 bytes cuts the file off at its position, as on DOS.
  bool (*open_file)(const char* name, Handle* handle);
  bool (*create_file)(const char* name, Handle* handle);
  bool (*read_file)(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done);
  bool (*write_file)(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done);
  // DOS 42h: moves the file pointer by `offset` from the start (origin 0),
  // the current position (1) or the end (2); `position` receives the new
  // position from the start. Fails for another origin or a position before
  // the start.
  bool (*seek_file)(Handle handle, uint8_t origin, int32_t offset, uint32_t* position);
  bool (*close_file)(Handle handle);
  bool (*delete_file)(const char* name);
  bool (*rename_file)(const char* from, const char* to);
  bool (*get_file_stamp)(Handle handle, uint16_t* date, uint16_t* time);
  bool (*set_file_stamp)(Handle handle, uint16_t date, uint16_t time);
  // Directory search: DOS 4Eh, 4Fh. The pattern may hold a path and the
  // wildcards * and ?. `attributes` 0 finds plain files only; hidden (02h),
  // system (04h) and directory (10h) bits widen the search as DOS does.
  bool (*find_first)(const char* pattern, uint8_t attributes, FindData* found);
  bool (*find_next)(FindData* found);
  // Drives and directories: DOS 19h, 0Eh, 47h, 3Bh. Drive 0 = A.
  uint8_t (*get_current_drive)();
  void (*select_drive)(uint8_t drive);
  bool (*get_current_directory)(char path[64]);
  bool (*change_directory)(const char* path);
  // Console: DOS 02h and 09h (the string ends with '$').
  void (*character_output)(uint8_t character);
  void (*string_output)(const char* text);
  // Command tail from the program segment prefix: the length byte (80h)
  // followed by the text (81h) and its CR.
  void (*command_tail)(uint8_t tail[128]);
  // BIOS video, 10h: mode get and set (setting clears the screen), cursor set
  // and get on page 0, clear window (06h with 0 lines), attribute under the
  // cursor (08h), EGA information (12h/10h: returns BL after the call).
  uint8_t (*get_video_mode)();
  void (*set_video_mode)(uint8_t mode);
  void (*set_cursor)(uint8_t row, uint8_t column);
  void (*get_cursor)(uint8_t* row, uint8_t* column);
  void (*clear_window)(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  uint8_t (*attribute_at_cursor)();
  uint8_t (*ega_information)(uint8_t subfunction);
  // The BIOS data area, segment 40h.
  uint8_t (*bios_data_byte)(uint16_t offset);
  uint16_t (*bios_data_word)(uint16_t offset);
  // Text video memory: one cell (character in the low byte, attribute in the
  // high byte) at a byte offset of a video segment (B800h or B000h).
  void (*store_video_cell)(uint16_t segment, uint16_t offset, uint16_t cell);
  uint16_t (*load_video_cell)(uint16_t segment, uint16_t offset);
  // An I/O port read (the CRT status register).
  uint8_t (*read_port)(uint16_t port);
  // BIOS 16h/00h: waits for a key; character code and scan code.
  void (*read_key)(uint8_t* character, uint8_t* scan);
  // BIOS 1Ah/00h: the low word of the tick count, 18.2 a second.
  uint16_t (*timer_ticks)();
  // Signs an open file from its position to its end, adding to `sums`. The
  // file is cut into chunks of exactly `chunk` (1 or more) bytes, the last
  // one shorter, possibly empty, which ends the file: checksum A adds each
  // byte, checksum B each byte XOR its countdown, the number of bytes of its
  // chunk not yet taken, itself included, modulo 256; the length counts
  // every byte. A read that delivers fewer bytes before the end of the file
  // is continued until the chunk is full. `block` holds at least `chunk`
  // bytes and may be used for the chunks. False after a read error (the
  // sums are then of no use); the file stays open. SignFileByChunks below
  // is the portable implementation; a back end may read and sum in larger
  // pieces.
  bool (*sign_file)(Handle handle, Block block, uint16_t chunk, SignatureSums* sums);
};

// Makes `services` the machine for every wrapper below. The table must live
// for the rest of the program.
void Install(const Services* services);
const Services* Installed();

// The wrappers: the core's only way to the machine.
void ShrinkMemory();
bool AllocateBlock(uint32_t paragraphs, Block* block);
void LoadBlock(Block block, uint32_t offset, void* target, uint16_t count);
void StoreBlock(Block block, uint32_t offset, const void* source, uint16_t count);
void FillBlock(Block block, uint32_t offset, uint8_t value, uint32_t count);
uint8_t BlockByte(Block block, uint32_t offset);
void SetBlockByte(Block block, uint32_t offset, uint8_t value);
[[noreturn]] void Exit(uint8_t code);
bool OpenFile(const char* name, Handle* handle);
bool CreateFile(const char* name, Handle* handle);
bool ReadFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done);
bool WriteFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done);
bool SeekFile(Handle handle, uint8_t origin, int32_t offset, uint32_t* position);
bool CloseFile(Handle handle);
bool DeleteFile(const char* name);
bool RenameFile(const char* from, const char* to);
bool GetFileStamp(Handle handle, uint16_t* date, uint16_t* time);
bool SetFileStamp(Handle handle, uint16_t date, uint16_t time);
bool FindFirst(const char* pattern, uint8_t attributes, FindData* found);
bool FindNext(FindData* found);
uint8_t GetCurrentDrive();
void SelectDrive(uint8_t drive);
bool GetCurrentDirectory(char path[64]);
bool ChangeDirectory(const char* path);
void CharacterOutput(uint8_t character);
void StringOutput(const char* text);
void CommandTail(uint8_t tail[128]);
uint8_t GetVideoMode();
void SetVideoMode(uint8_t mode);
void SetCursor(uint8_t row, uint8_t column);
void GetCursor(uint8_t* row, uint8_t* column);
void ClearWindow(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
uint8_t AttributeAtCursor();
uint8_t EgaInformation(uint8_t subfunction);
uint8_t BiosDataByte(uint16_t offset);
uint16_t BiosDataWord(uint16_t offset);
void StoreVideoCell(uint16_t segment, uint16_t offset, uint16_t cell);
uint16_t LoadVideoCell(uint16_t segment, uint16_t offset);
uint8_t ReadPort(uint16_t port);
void ReadKey(uint8_t* character, uint8_t* scan);
uint16_t TimerTicks();
bool SignFile(Handle handle, Block block, uint16_t chunk, SignatureSums* sums);

// The portable file signing, for back ends without a faster one: each
// chunk read into `block` with ReadFile (continued while a read comes back
// short and not empty) and summed with SumCountdown through LoadBlock.
bool SignFileByChunks(Handle handle, Block block, uint16_t chunk, SignatureSums* sums);
// Adds `count` bytes to the checksums; the first byte's countdown is
// `countdown`, each following byte's one less (modulo 256).
void SumCountdown(const uint8_t* bytes, uint16_t count, uint8_t countdown, SignatureSums* sums);
// Adds `count` to the 48-bit length.
void AddLength(SignatureSums* sums, uint32_t count);

}  // namespace machine
