// Console, video, keyboard, timer and exit services: DOS INT 21h, the
// video BIOS (10h), the keyboard BIOS (16h), the BIOS data area (with the
// timer's tick count), text video memory and the CRT status port.
#include "machine/dos/dos_services.h"
#include "machine/dos/far_memory.h"
#include "machine/dos/interrupts.h"

namespace dos {
namespace {

constexpr uint16_t kBiosDataSegment = 0x40;
constexpr uint16_t kCommandTail = 0x80;  // in the program segment prefix

}  // namespace

void Exit(uint8_t code) {
  Registers r;
  r.ax = static_cast<uint16_t>(0x4C00 | code);
  CallDos(r);
  __builtin_unreachable();
}

void CharacterOutput(uint8_t character) {
  Registers r;
  r.ax = 0x0200;
  r.dx = character;
  CallDos(r);
}

void StringOutput(const char* text) {
  Registers r;
  r.ax = 0x0900;
  r.dx = NearOffset(text);
  CallDos(r);
}

void CommandTail(uint8_t tail[128]) { LoadFar(ProgramSegment(), kCommandTail, tail, 128); }

uint8_t GetVideoMode() {
  Registers r;
  r.ax = 0x0F00;
  CallVideo(r);
  return static_cast<uint8_t>(r.ax);
}

void SetVideoMode(uint8_t mode) {
  Registers r;
  r.ax = mode;
  CallVideo(r);
}

void SetCursor(uint8_t row, uint8_t column) {
  Registers r;
  r.ax = 0x0200;
  r.bx = 0;  // page 0
  r.dx = static_cast<uint16_t>(row << 8 | column);
  CallVideo(r);
}

void GetCursor(uint8_t* row, uint8_t* column) {
  Registers r;
  r.ax = 0x0300;
  r.bx = 0;
  CallVideo(r);
  *row = static_cast<uint8_t>(r.dx >> 8);
  *column = static_cast<uint8_t>(r.dx);
}

void ClearWindow(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  Registers r;
  r.ax = 0x0600;  // 0 lines: the whole window
  r.bx = static_cast<uint16_t>(attribute << 8);
  r.cx = static_cast<uint16_t>(top << 8 | left);
  r.dx = static_cast<uint16_t>(bottom << 8 | right);
  CallVideo(r);
}

uint8_t AttributeAtCursor() {
  Registers r;
  r.ax = 0x0800;
  r.bx = 0;
  CallVideo(r);
  return static_cast<uint8_t>(r.ax >> 8);
}

uint8_t EgaInformation(uint8_t subfunction) {
  Registers r;
  r.ax = 0x1200;
  r.bx = subfunction;
  CallVideo(r);
  return static_cast<uint8_t>(r.bx);
}

uint8_t BiosDataByte(uint16_t offset) {
  uint8_t value;
  LoadFar(kBiosDataSegment, offset, &value, 1);
  return value;
}

uint16_t BiosDataWord(uint16_t offset) {
  uint16_t value;
  LoadFar(kBiosDataSegment, offset, &value, 2);
  return value;
}

void StoreVideoCell(uint16_t segment, uint16_t offset, uint16_t cell) {
  asm volatile(
      "movw %w[segment], %%fs\n\t"
      "movw %w[cell], %%fs:(%%bx)"
      :
      : [segment] "r"(segment), [cell] "r"(cell), "b"(offset)
      : "memory");
}

uint16_t LoadVideoCell(uint16_t segment, uint16_t offset) {
  uint16_t cell;
  asm volatile(
      "movw %w[segment], %%fs\n\t"
      "movw %%fs:(%%bx), %w[cell]"
      : [cell] "=r"(cell)
      : [segment] "r"(segment), "b"(offset)
      : "memory");
  return cell;
}

uint8_t ReadPort(uint16_t port) {
  uint8_t value;
  asm volatile("inb %%dx, %%al" : "=a"(value) : "d"(port));
  return value;
}

void ReadKey(uint8_t* character, uint8_t* scan) {
  uint16_t key = 0x0000;  // AH = 00h
  asm volatile("int $0x16" : "+a"(key) : : "cc");
  *character = static_cast<uint8_t>(key);
  *scan = static_cast<uint8_t>(key >> 8);
}

// The low word of the BIOS tick count. Read from the BIOS data area
// (0040:006C), where 1Ah/00h takes it from: 1Ah/00h would also clear the
// midnight flag, and DOS, which reads that flag to advance its date, would
// then miss a midnight that passed during a pause.
uint16_t TimerTicks() { return BiosDataWord(0x6C); }

}  // namespace dos
