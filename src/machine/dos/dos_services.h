// The DOS machine's services, one function per slot of machine::Services,
// grouped by file: memory (dos_memory.cpp), files and directories
// (dos_files.cpp), console, video, keys and timer (dos_console.cpp).
#pragma once

#include "machine/machine.h"

namespace dos {

using machine::Block;
using machine::FindData;
using machine::Handle;

// Comes before the first AllocateBlock: DOS hands a .COM program the largest free block at start,
// which leaves little or nothing to allocate.
void ShrinkMemory();
// A paragraph is 16 bytes, so 0x1000 asks for 64 KB. On failure *block is left as it was.
bool AllocateBlock(uint32_t paragraphs, Block* block);
void LoadBlock(Block block, uint32_t offset, void* target, uint16_t count);
void StoreBlock(Block block, uint32_t offset, const void* source, uint16_t count);
void FillBlock(Block block, uint32_t offset, uint8_t value, uint32_t count);

bool OpenFile(const char* name, Handle* handle);
bool CreateFile(const char* name, Handle* handle);
// True with *done below count means the file ended, so callers compare the two. On false, *done
// still counts the pieces read before the failing one.
bool ReadFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done);
bool WriteFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done);
bool CloseFile(Handle handle);
bool SeekFile(Handle handle, uint8_t origin, int32_t offset, uint32_t* position);
bool DeleteFile(const char* name);
bool RenameFile(const char* from, const char* to);
bool GetFileStamp(Handle handle, uint16_t* date, uint16_t* time);
bool SetFileStamp(Handle handle, uint16_t date, uint16_t time);
// FindNext continues the search held in the one shared transfer area, so a second FindFirst ends
// the first search.
bool FindFirst(const char* pattern, uint8_t attributes, FindData* found);
bool FindNext(FindData* found);
uint8_t GetCurrentDrive();
void SelectDrive(uint8_t drive);
bool GetCurrentDirectory(char path[64]);
bool ChangeDirectory(const char* path);

[[noreturn]] void Exit(uint8_t code);
void CharacterOutput(uint8_t character);
// DOS prints up to a '$', not up to a zero byte.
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
// Wraps after 65536 ticks, about an hour at 18.2 a second, so it suits only short intervals.
uint16_t TimerTicks();

}  // namespace dos
