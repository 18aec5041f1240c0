/*
 * Passes the core's machine calls on to whichever back end is installed. One file-wide pointer
 * holds that back end's table; Install sets it, and the wrappers call through its slots, handing
 * arguments and results on unchanged. Install has to come before the first wrapper call, since the
 * pointer starts null and no wrapper tests it. A failure goes back to the caller as the slot
 * reported it, with no retry and no message here.
 */
#include "machine/machine.h"

namespace machine {
namespace {
// Points at the caller's own table, not a copy, so a slot changed there takes effect with the next
// wrapper call.
const Services* installed = nullptr;
}  // namespace

// Swaps the pointer and does nothing else: handles and blocks obtained through an earlier table
// are not closed or converted.
void Install(const Services* services) { installed = services; }
// Null until the first Install.
const Services* Installed() { return installed; }

void ShrinkMemory() { installed->shrink_memory(); }
bool AllocateBlock(uint32_t paragraphs, Block* block) {
  return installed->allocate_block(paragraphs, block);
}
void LoadBlock(Block block, uint32_t offset, void* target, uint16_t count) {
  installed->load_block(block, offset, target, count);
}
void StoreBlock(Block block, uint32_t offset, const void* source, uint16_t count) {
  installed->store_block(block, offset, source, count);
}
void FillBlock(Block block, uint32_t offset, uint8_t value, uint32_t count) {
  installed->fill_block(block, offset, value, count);
}
// Goes through load_block with a count of 1, so it costs one indirect call a byte; LoadBlock suits
// longer runs better.
uint8_t BlockByte(Block block, uint32_t offset) {
  uint8_t value;
  installed->load_block(block, offset, &value, 1);
  return value;
}
// Hands over the address of its own parameter, which is gone after the return, so store_block has
// to take the byte during the call.
void SetBlockByte(Block block, uint32_t offset, uint8_t value) {
  installed->store_block(block, offset, &value, 1);
}
void Exit(uint8_t code) {
  installed->exit(code);
  // The slot's type cannot say that it does not return, so this tells the compiler. An exit slot
  // that did return would make the behaviour undefined.
  __builtin_unreachable();
}
bool OpenFile(const char* name, Handle* handle) { return installed->open_file(name, handle); }
bool CreateFile(const char* name, Handle* handle) { return installed->create_file(name, handle); }
// True does not promise `count` bytes: `done` has to be checked as well, because a short read is
// not continued here.
bool ReadFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done) {
  return installed->read_file(handle, block, offset, count, done);
}
// A count of 0 is passed on like any other; an early return for it would lose the cut at the file
// position.
bool WriteFile(Handle handle, Block block, uint32_t offset, uint16_t count, uint16_t* done) {
  return installed->write_file(handle, block, offset, count, done);
}
bool SeekFile(Handle handle, uint8_t origin, int32_t offset, uint32_t* position) {
  return installed->seek_file(handle, origin, offset, position);
}
bool CloseFile(Handle handle) { return installed->close_file(handle); }
bool DeleteFile(const char* name) { return installed->delete_file(name); }
bool RenameFile(const char* from, const char* to) { return installed->rename_file(from, to); }
bool GetFileStamp(Handle handle, uint16_t* date, uint16_t* time) {
  return installed->get_file_stamp(handle, date, time);
}
bool SetFileStamp(Handle handle, uint16_t date, uint16_t time) {
  return installed->set_file_stamp(handle, date, time);
}
bool FindFirst(const char* pattern, uint8_t attributes, FindData* found) {
  return installed->find_first(pattern, attributes, found);
}
bool FindNext(FindData* found) { return installed->find_next(found); }
uint8_t GetCurrentDrive() { return installed->get_current_drive(); }
void SelectDrive(uint8_t drive) { installed->select_drive(drive); }
bool GetCurrentDirectory(char path[64]) { return installed->get_current_directory(path); }
bool ChangeDirectory(const char* path) { return installed->change_directory(path); }
void CharacterOutput(uint8_t character) { installed->character_output(character); }
void StringOutput(const char* text) { installed->string_output(text); }
void CommandTail(uint8_t tail[128]) { installed->command_tail(tail); }
uint8_t GetVideoMode() { return installed->get_video_mode(); }
void SetVideoMode(uint8_t mode) { installed->set_video_mode(mode); }
void SetCursor(uint8_t row, uint8_t column) { installed->set_cursor(row, column); }
void GetCursor(uint8_t* row, uint8_t* column) { installed->get_cursor(row, column); }
void ClearWindow(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  installed->clear_window(attribute, top, left, bottom, right);
}
uint8_t AttributeAtCursor() { return installed->attribute_at_cursor(); }
uint8_t EgaInformation(uint8_t subfunction) { return installed->ega_information(subfunction); }
uint8_t BiosDataByte(uint16_t offset) { return installed->bios_data_byte(offset); }
uint16_t BiosDataWord(uint16_t offset) { return installed->bios_data_word(offset); }
void StoreVideoCell(uint16_t segment, uint16_t offset, uint16_t cell) {
  installed->store_video_cell(segment, offset, cell);
}
uint16_t LoadVideoCell(uint16_t segment, uint16_t offset) {
  return installed->load_video_cell(segment, offset);
}
uint8_t ReadPort(uint16_t port) { return installed->read_port(port); }
void ReadKey(uint8_t* character, uint8_t* scan) { installed->read_key(character, scan); }
uint16_t TimerTicks() { return installed->timer_ticks(); }
// The sums are added to, not reset, so a new signature has to start from a zeroed SignatureSums.
bool SignFile(Handle handle, Block block, uint16_t chunk, SignatureSums* sums) {
  return installed->sign_file(handle, block, chunk, sums);
}

}  // namespace machine
