// KEYDRIVE.COM: the DOS-side test driver that runs a program under test in
// DOSBox with scripted keys and records its screens.
//
//   KEYDRIVE PROGRAM.COM [arguments]
//
// Reads the keys from KEYS.BIN (two bytes a key: character code, scan
// code), takes over INT 16h, runs the program (DOS 4Bh) and hands it one
// key at each key wait. At each wait it first records the text screen:
// 4000 bytes of B800:0000, then the cursor column and row (BIOS data
// 0040:0050), in a record of 4096 bytes. When the keys run out at a wait
// the program is ended there (DOS 4Ch from within the wait, code 255).
// Afterwards SCREENS.BIN holds the records and RESULT.TXT the outcome;
// KEYDRIVE ends with the program's own exit code.
//
// It also measures how deep the program's stack went: before the run it
// paints the free memory with a pattern, and at each key wait it looks
// down from the program's stack pointer for the untouched pattern. RESULT.TXT
// gives the lowest stack offset reached ("stack low").
//
// The program under test stays exactly as shipped: the keys arrive through
// the BIOS service it calls anyway.
#include <cstddef>
#include <cstdint>

#include "machine/dos/dos_machine.h"
#include "machine/dos/far_memory.h"
#include "machine/dos/interrupts.h"
#include "machine/machine.h"

extern "C" {
void KeyHook();
int RunChild(const char* name, const void* parameters);
extern uint16_t PreviousKeyService[2];  // offset, segment
extern uint32_t KeyCallerEsp;           // the program's stack at the key wait
extern uint16_t KeyCallerSs;
alignas(4) uint8_t KeyHookStack[2048];
uint32_t KeyService(uint32_t peek);
}

namespace {

constexpr uint16_t kMaxKeys = 256;
constexpr uint16_t kMaxScreens = 24;  // 96 KB: SIGWARD needs about 240 KB of its own
constexpr uint16_t kRecordBytes = 4096;
constexpr uint16_t kScreenBytes = 4000;
constexpr uint8_t kRanOutCode = 255;

uint16_t keys[kMaxKeys];
uint16_t key_count = 0;
uint16_t keys_used = 0;
uint16_t waits = 0;
bool ran_out = false;
machine::Block screens;
uint8_t screen[kScreenBytes + 2];

constexpr uint8_t kPaint = 0xA5;
constexpr uint16_t kUntouchedRun = 32;  // this many pattern bytes in a row: never used
uint16_t stack_low = 0xFFFF;

void FreeBlock(uint16_t segment) {
  asm volatile(
      "pushw %%es\n\t"
      "movw %w[segment], %%es\n\t"
      "int $0x21\n\t"
      "popw %%es"
      :
      : "a"(0x4900), [segment] "b"(segment)
      : "memory", "cc");
}

// The largest free block, painted and given back: the program under test
// is loaded into it.
void PaintFreeMemory() {
  dos::Registers r;
  r.ax = 0x4800;
  r.bx = 0xFFFF;
  dos::CallDos(r);  // fails, with the largest size in BX
  uint16_t paragraphs = r.bx;
  r = dos::Registers{};
  r.ax = 0x4800;
  r.bx = paragraphs;
  if (!dos::CallDos(r)) return;
  uint16_t segment = r.ax;
  for (uint16_t done = 0; done < paragraphs;) {
    uint16_t piece = paragraphs - done < 0x800 ? paragraphs - done : 0x800;
    dos::FillFar(static_cast<uint16_t>(segment + done), 0, kPaint,
                 static_cast<uint16_t>(piece * 16));
    done = static_cast<uint16_t>(done + piece);
  }
  FreeBlock(segment);
}

// Looks down from the program's stack pointer for a run of untouched
// pattern bytes; the byte above it is the deepest the stack has been.
void MeasureStack() {
  uint16_t top = static_cast<uint16_t>(KeyCallerEsp);
  uint16_t run = 0;
  for (uint16_t at = top; at > 0; --at) {
    uint8_t byte;
    dos::LoadFar(KeyCallerSs, static_cast<uint16_t>(at - 1), &byte, 1);
    run = byte == kPaint ? static_cast<uint16_t>(run + 1) : 0;
    if (run == kUntouchedRun) {
      uint16_t low = static_cast<uint16_t>(at - 1 + kUntouchedRun);
      if (low < stack_low) stack_low = low;
      return;
    }
  }
  stack_low = 0;  // no untouched byte left below the stack
}

void RecordScreen() {
  MeasureStack();
  if (waits >= kMaxScreens) return;
  machine::LoadBlock(machine::Block{0xB800}, 0, screen, kScreenBytes);
  screen[kScreenBytes] = machine::BiosDataByte(0x50);
  screen[kScreenBytes + 1] = machine::BiosDataByte(0x51);
  machine::StoreBlock(screens, static_cast<uint32_t>(waits) * kRecordBytes, screen, sizeof screen);
}

void Fail(const char* message) {
  machine::StringOutput(message);
  machine::Exit(254);
}

// The near area as a block, for the file services.
machine::Block Near() { return machine::Block{dos::ProgramSegment()}; }

bool WriteNear(machine::Handle handle, const void* data, uint16_t count) {
  uint16_t done = 0;
  return machine::WriteFile(handle, Near(), dos::NearOffset(data), count, &done) && done == count;
}

void ReadKeys() {
  machine::Handle handle;
  if (!machine::OpenFile("KEYS.BIN", &handle)) Fail("KEYDRIVE: no KEYS.BIN\r\n$");
  uint16_t done = 0;
  machine::ReadFile(handle, Near(), dos::NearOffset(keys), sizeof keys, &done);
  machine::CloseFile(handle);
  key_count = done / 2;
}

char* AppendNumber(char* out, uint16_t value) {
  char digits[6];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* AppendText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

void WriteResults(uint8_t exit_code, uint8_t how) {
  machine::Handle handle;
  if (!machine::CreateFile("SCREENS.BIN", &handle)) Fail("KEYDRIVE: cannot write\r\n$");
  uint16_t recorded = waits < kMaxScreens ? waits : kMaxScreens;
  uint16_t done = 0;
  for (uint16_t i = 0; i < recorded; ++i)
    machine::WriteFile(handle, screens, static_cast<uint32_t>(i) * kRecordBytes, kRecordBytes,
                       &done);
  machine::CloseFile(handle);

  static char text[160];
  char* out = text;
  out = AppendText(out, ran_out ? "outcome ended at a key wait\r\n" : "outcome exited\r\n");
  out = AppendText(out, "exit ");
  out = AppendNumber(out, exit_code);
  out = AppendText(out, "\r\ntermination ");
  out = AppendNumber(out, how);
  out = AppendText(out, "\r\nwaits ");
  out = AppendNumber(out, waits);
  out = AppendText(out, "\r\nkeys ");
  out = AppendNumber(out, keys_used);
  out = AppendText(out, " of ");
  out = AppendNumber(out, key_count);
  out = AppendText(out, "\r\nstack low ");
  out = AppendNumber(out, stack_low);
  out = AppendText(out, "\r\n");
  if (!machine::CreateFile("RESULT.TXT", &handle) ||
      !WriteNear(handle, text, static_cast<uint16_t>(out - text)))
    Fail("KEYDRIVE: cannot write\r\n$");
  machine::CloseFile(handle);
}

void SetKeyVector(uint16_t offset, uint16_t segment) {
  asm volatile(
      "pushw %%ds\n\t"
      "movw %w[segment], %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "a"(0x2516), "d"(offset), [segment] "S"(segment)
      : "memory", "cc");
}

void SaveKeyVector() {
  uint16_t offset;
  uint16_t segment;
  asm volatile(
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "movw %%es, %w[segment]\n\t"
      "popw %%es"
      : "=b"(offset), [segment] "=S"(segment)
      : "a"(0x3516)
      : "memory", "cc");
  PreviousKeyService[0] = offset;
  PreviousKeyService[1] = segment;
}

}  // namespace

// Called by KeyHook on the driver's stack. Returns the key (character in
// the low byte, scan code in the high byte); for a peek, bit 16 tells a key
// is there.
uint32_t KeyService(uint32_t peek) {
  if (peek != 0) {
    if (keys_used >= key_count) return 0;
    return 0x10000u | keys[keys_used];
  }
  RecordScreen();
  ++waits;
  if (keys_used >= key_count) {
    ran_out = true;
    machine::Exit(kRanOutCode);  // ends the program under test, not the driver
  }
  return keys[keys_used++];
}

extern "C" [[noreturn]] void ProgramMain() {
  machine::Install(dos::Services());
  uint8_t tail[128];
  machine::CommandTail(tail);
  // The program's name up to the first blank, then its own command tail.
  static char name[80];
  static uint8_t child_tail[128];
  uint8_t length = tail[0];
  uint8_t i = 1;
  while (i <= length && tail[i] == ' ') ++i;
  size_t n = 0;
  while (i <= length && tail[i] != ' ' && n + 1 < sizeof name)
    name[n++] = static_cast<char>(tail[i++]);
  name[n] = '\0';
  if (n == 0) Fail("usage: KEYDRIVE PROGRAM.COM [arguments]\r\n$");
  uint8_t rest = static_cast<uint8_t>(length - (i - 1));
  child_tail[0] = rest;
  for (uint8_t k = 0; k < rest; ++k) child_tail[1 + k] = tail[i + k];
  child_tail[1 + rest] = 0x0D;

  ReadKeys();
  machine::ShrinkMemory();
  if (!machine::AllocateBlock(static_cast<uint32_t>(kMaxScreens) * kRecordBytes / 16, &screens))
    Fail("KEYDRIVE: not enough memory\r\n$");

  const uint16_t segment = dos::ProgramSegment();
  static uint16_t parameters[7];
  parameters[0] = 0;  // the driver's environment
  parameters[1] = dos::NearOffset(child_tail);
  parameters[2] = segment;
  parameters[3] = 0x5C;  // the driver's own (empty) file control blocks
  parameters[4] = segment;
  parameters[5] = 0x6C;
  parameters[6] = segment;

  PaintFreeMemory();
  SaveKeyVector();
  SetKeyVector(dos::NearOffset(reinterpret_cast<const void*>(&KeyHook)), segment);
  int error = RunChild(name, parameters);
  SetKeyVector(PreviousKeyService[0], PreviousKeyService[1]);
  if (error != 0) Fail("KEYDRIVE: cannot run the program\r\n$");

  dos::Registers r;
  r.ax = 0x4D00;
  dos::CallDos(r);
  WriteResults(static_cast<uint8_t>(r.ax), static_cast<uint8_t>(r.ax >> 8));
  machine::Exit(static_cast<uint8_t>(r.ax));
}
