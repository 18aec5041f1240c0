// File, directory search, drive and directory services: DOS INT 21h.
#include "machine/dos/dos_services.h"
#include "machine/dos/far_memory.h"
#include "machine/dos/interrupts.h"

namespace dos {
namespace {

// The program's own disk transfer area for find first and find next: the
// default one at PSP:80h is the command tail.
uint8_t transfer_area[64];

bool OpenOrCreate(uint16_t ax, uint16_t attributes, const char* name, Handle* handle) {
  Registers r;
  r.ax = ax;
  r.cx = attributes;
  r.dx = NearOffset(name);
  if (!CallDos(r)) return false;
  *handle = r.ax;
  return true;
}

// DOS 3Fh or 40h between a file and a block, in pieces that stay inside a
// segment. A short piece ends the transfer: the end of the file, or a full
// disk.
bool Transfer(uint8_t function, Handle handle, Block block, uint32_t offset, uint16_t count,
              uint16_t* done) {
  *done = 0;
  while (count > 0) {
    uint16_t piece = count < kFarPiece ? count : kFarPiece;
    FarAddress at = Normalize(block.id, offset);
    Registers r;
    r.ax = static_cast<uint16_t>(function << 8);
    r.bx = handle;
    r.cx = piece;
    r.dx = at.offset;
    if (!CallDosWithData(r, at.segment)) return false;
    *done = static_cast<uint16_t>(*done + r.ax);
    if (r.ax < piece) break;
    offset += piece;
    count = static_cast<uint16_t>(count - piece);
  }
  return true;
}

void CopyFound(FindData* found) {
  found->attribute = transfer_area[0x15];
  found->time = static_cast<uint16_t>(transfer_area[0x16] | transfer_area[0x17] << 8);
  found->date = static_cast<uint16_t>(transfer_area[0x18] | transfer_area[0x19] << 8);
  found->size = static_cast<uint32_t>(transfer_area[0x1A]) |
                static_cast<uint32_t>(transfer_area[0x1B]) << 8 |
                static_cast<uint32_t>(transfer_area[0x1C]) << 16 |
                static_cast<uint32_t>(transfer_area[0x1D]) << 24;
  for (int i = 0; i < 13; ++i) found->name[i] = static_cast<char>(transfer_area[0x1E + i]);
  found->name[12] = '\0';
}

}  // namespace

bool OpenFile(const char* name, Handle* handle) { return OpenOrCreate(0x3D00, 0, name, handle); }

bool CreateFile(const char* name, Handle* handle) {
  return OpenOrCreate(0x3C00, machine::AttributeArchive, name, handle);
}

bool ReadFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done) {
  return Transfer(0x3F, handle, block, offset, count, done);
}

bool WriteFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done) {
  return Transfer(0x40, handle, block, offset, count, done);
}

bool CloseFile(Handle handle) {
  Registers r;
  r.ax = 0x3E00;
  r.bx = handle;
  return CallDos(r);
}

// DOS 42h: CX:DX the signed offset from the origin, DX:AX the new position.
bool SeekFile(Handle handle, uint8_t origin, int32_t offset, uint32_t* position) {
  Registers r;
  r.ax = static_cast<uint16_t>(0x4200 | origin);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(static_cast<uint32_t>(offset) >> 16);
  r.dx = static_cast<uint16_t>(offset);
  if (!CallDos(r)) return false;
  *position = static_cast<uint32_t>(r.dx) << 16 | r.ax;
  return true;
}

bool DeleteFile(const char* name) {
  Registers r;
  r.ax = 0x4100;
  r.dx = NearOffset(name);
  return CallDos(r);
}

bool RenameFile(const char* from, const char* to) {
  Registers r;
  r.ax = 0x5600;
  r.dx = NearOffset(from);
  r.di = NearOffset(to);  // ES:DI, ES being the program's segment
  return CallDos(r);
}

bool GetFileStamp(Handle handle, uint16_t* date, uint16_t* time) {
  Registers r;
  r.ax = 0x5700;
  r.bx = handle;
  if (!CallDos(r)) return false;
  *date = r.dx;
  *time = r.cx;
  return true;
}

bool SetFileStamp(Handle handle, uint16_t date, uint16_t time) {
  Registers r;
  r.ax = 0x5701;
  r.bx = handle;
  r.cx = time;
  r.dx = date;
  return CallDos(r);
}

bool FindFirst(const char* pattern, uint8_t attributes, FindData* found) {
  Registers r;
  r.ax = 0x1A00;
  r.dx = NearOffset(transfer_area);
  CallDos(r);
  r = Registers{};
  r.ax = 0x4E00;
  r.cx = attributes;
  r.dx = NearOffset(pattern);
  if (!CallDos(r)) return false;
  CopyFound(found);
  return true;
}

bool FindNext(FindData* found) {
  Registers r;
  r.ax = 0x4F00;
  if (!CallDos(r)) return false;
  CopyFound(found);
  return true;
}

uint8_t GetCurrentDrive() {
  Registers r;
  r.ax = 0x1900;
  CallDos(r);
  return static_cast<uint8_t>(r.ax);
}

void SelectDrive(uint8_t drive) {
  Registers r;
  r.ax = 0x0E00;
  r.dx = drive;
  CallDos(r);
}

bool GetCurrentDirectory(char path[64]) {
  Registers r;
  r.ax = 0x4700;
  r.dx = 0;  // the default drive
  r.si = NearOffset(path);
  return CallDos(r);
}

bool ChangeDirectory(const char* path) {
  Registers r;
  r.ax = 0x3B00;
  r.dx = NearOffset(path);
  return CallDos(r);
}

}  // namespace dos
