// SVCCHECK.COM: checks every service of the DOS machine on a real DOS (the
// end-to-end script runs it in DOSBox under KEYDRIVE with the key "A").
//
// Run in an otherwise empty folder with a subdirectory SUB, as
//   SVCCHECK hello
// It writes one line a check to SVCCHECK.TXT ("ok NAME" or "FAILED NAME")
// and ends with the number of failed checks as its exit code.
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "machine/dos/dos_machine.h"
#include "machine/dos/interrupts.h"
#include "machine/machine.h"

namespace {

using machine::Block;

// Results gather here in memory and reach the disk once, when ProgramMain has run the last check,
// so the checks can change files, directories and drives without a log file being open. The text
// has no terminator; log_length alone says how much is valid.
char log_text[4096];
uint16_t log_length = 0;
// Passed to Exit as the one-byte DOS exit code, so the number of failed checks has to stay below
// 256.
uint8_t failures = 0;
uint8_t buffer[2048];

// Text that no longer fits in log_text is dropped.
void Log(const char* text) {
  while (*text != '\0' && log_length < sizeof log_text) log_text[log_length++] = *text++;
}

// The condition is an argument, so the service under test has already run when Check is entered. A
// failure is only counted and the run goes on, so later checks still execute on whatever state the
// failed one left.
void Check(const char* name, bool passed) {
  Log(passed ? "ok " : "FAILED ");
  Log(name);
  Log("\r\n");
  if (!passed) ++failures;
}

// The programs have no strcmp (the runtime holds only what gcc's code calls).
bool Same(const char* text, const char* expected) {
  size_t length = std::strlen(expected);
  return std::strlen(text) == length && std::memcmp(text, expected, length) == 0;
}

// Sizes are in paragraphs of 16 bytes: 8192 of them make 131072 bytes. Neither this function nor
// CheckFiles gives its blocks back, so their 192 KB each must be free together.
void CheckMemory() {
  Block first;
  Block second;
  Check("allocate 128 KB", machine::AllocateBlock(8192, &first));
  Check("allocate 64 KB", machine::AllocateBlock(4096, &second));
  Check("blocks differ", first.id != second.id && first.id != 0 && second.id != 0);
  Block none;
  // DOS takes the size in a 16-bit register, where 10000h would become 0, so this size has to be
  // refused before the call.
  Check("allocate past FFFFh paragraphs fails", !machine::AllocateBlock(0x10000, &none));
  Check("allocate more than DOS has fails", !machine::AllocateBlock(0xFFFF, &none));

  // Across the first block's 64 KB boundary.
  for (int i = 0; i < 40; ++i) buffer[i] = static_cast<uint8_t>(i * 7 + 1);
  // Offset 65516 leaves 20 bytes below the 64 KB boundary, so buffer[20] lands exactly on 65536.
  // The values differ from one another, so a misplaced byte shows.
  machine::StoreBlock(first, 65516, buffer, 40);
  uint8_t back[40] = {};
  machine::LoadBlock(first, 65516, back, 40);
  Check("store and load across 64 KB", std::memcmp(buffer, back, 40) == 0);
  Check("block byte past 64 KB", machine::BlockByte(first, 65536) == buffer[20]);
  machine::SetBlockByte(first, 131071, 0x5A);
  Check("last byte of 128 KB", machine::BlockByte(first, 131071) == 0x5A);

  // The second fill covers offsets 10 to 70009, and its neighbours 9 and 70010 must stay 0. A
  // count cut to 16 bits would fill only 4464 bytes and leave 65545 untouched.
  machine::FillBlock(first, 0, 0, 131072);
  machine::FillBlock(first, 10, 0xA5, 70000);
  Check("fill of 70000 bytes",
        machine::BlockByte(first, 9) == 0 && machine::BlockByte(first, 10) == 0xA5 &&
            machine::BlockByte(first, 65545) == 0xA5 && machine::BlockByte(first, 70009) == 0xA5 &&
            machine::BlockByte(first, 70010) == 0);
}

// The steps form a chain: the file is created, read back, renamed, found and deleted, each on the
// state the last one left. No other .DAT file may be in the folder, or the searches at the end
// fail.
void CheckFiles() {
  Block data;
  Block copy;
  if (!machine::AllocateBlock(8192, &data) || !machine::AllocateBlock(4096, &copy)) {
    Check("blocks for the file checks", false);
    return;
  }
  // Twenty rounds of 2048 bytes fill offsets 65000 to 105959, inside the 128 KB block. The pattern
  // repeats every 251 bytes, out of step with powers of two, so data displaced by a sector or by
  // 64 KB does not match.
  for (uint32_t i = 0; i < 40000; i += sizeof buffer) {
    for (uint16_t k = 0; k < sizeof buffer; ++k) buffer[k] = static_cast<uint8_t>((i + k) % 251);
    machine::StoreBlock(data, 65000 + i, buffer, sizeof buffer);
  }
  machine::Handle handle = 0;
  uint16_t done = 0;
  Check("create", machine::CreateFile("T1.DAT", &handle));
  Check("write 40000 bytes across 64 KB",
        machine::WriteFile(handle, data, 65000, 40000, &done) && done == 40000);
  // A DOS date holds the years since 1980 from bit 9, the month from bit 5 and the day below: 46
  // stands for 2026.
  const uint16_t kDate = (46 << 9) | (7 << 5) | 14;  // 14 July 2026
  // 12:34:56; DOS keeps seconds in units of two, so 28 means 56.
  const uint16_t kTime = (12 << 11) | (34 << 5) | 28;
  Check("set stamp", machine::SetFileStamp(handle, kDate, kTime));
  Check("close", machine::CloseFile(handle));
  // Nothing may be opened between the two closes, because DOS could hand out the same handle
  // number again.
  Check("close twice fails", !machine::CloseFile(handle));

  Check("open", machine::OpenFile("T1.DAT", &handle));
  uint16_t date = 0;
  uint16_t time = 0;
  // DOSBox 0.74 answers 5701h without setting anything, so the stamp read
  // back is only checked against the one find first reports.
  Check("get stamp", machine::GetFileStamp(handle, &date, &time) && date != 0);
  Check("write to a read-only handle fails", !machine::WriteFile(handle, data, 0, 10, &done));
  // Asking for more than the file holds is a success with a smaller count. The read leaves the
  // file position at the end, which the next check needs: there the call also succeeds, with a
  // count of 0.
  Check("short read at the end", machine::ReadFile(handle, copy, 3, 60000, &done) && done == 40000);
  Check("read at the end gives 0", machine::ReadFile(handle, copy, 0, 100, &done) && done == 0);
  machine::CloseFile(handle);
  bool same = true;
  // Samples 41 bytes. The copy starts at offset 3 and the source at 65000, so both differ in
  // alignment and the source crosses 64 KB.
  for (uint32_t i = 0; i < 40000 && same; i += 997)
    same = machine::BlockByte(copy, 3 + i) == machine::BlockByte(data, 65000 + i);
  Check("read back what was written", same);

  Check("rename", machine::RenameFile("T1.DAT", "T2.DAT"));
  Check("open a missing file fails", !machine::OpenFile("T1.DAT", &handle));
  machine::FindData found;
  Check("find first", machine::FindFirst("*.DAT", 0, &found));
  Check("found name, size, stamp, attribute", Same(found.name, "T2.DAT") && found.size == 40000 &&
                                                  found.date == date && found.time == time &&
                                                  found.attribute == machine::AttributeArchive);
  Check("find next ends", !machine::FindNext(&found));
  // The attribute adds directories to the ordinary files a search returns; the same pattern with 0
  // must then miss SUB.
  Check("find a directory", machine::FindFirst("SU*.*", machine::AttributeDirectory, &found) &&
                                Same(found.name, "SUB") &&
                                (found.attribute & machine::AttributeDirectory) != 0);
  Check("plain search skips directories", !machine::FindFirst("SU*.*", 0, &found));
  Check("delete", machine::DeleteFile("T2.DAT"));
  Check("delete a missing file fails", !machine::DeleteFile("T2.DAT"));
  Check("nothing found", !machine::FindFirst("*.DAT", 0, &found));
}

// Drives count from 0 for A, so C is 2. The path comes back without drive or leading backslash.
// The function has to finish in the root of C, since SVCCHECK.TXT is later created by a relative
// name.
void CheckDrivesAndDirectories() {
  char path[64];
  Check("current drive C", machine::GetCurrentDrive() == 2);
  Check("root directory", machine::GetCurrentDirectory(path) && path[0] == '\0');
  Check("change directory", machine::ChangeDirectory("SUB"));
  Check("current directory", machine::GetCurrentDirectory(path) && Same(path, "SUB"));
  Check("back to the root", machine::ChangeDirectory("\\"));
  Check("change to a missing directory fails", !machine::ChangeDirectory("NOPE"));
  machine::SelectDrive(25);
  Check("select drive Z", machine::GetCurrentDrive() == 25);
  machine::SelectDrive(20);
  Check("a missing drive leaves the drive", machine::GetCurrentDrive() == 25);
  machine::SelectDrive(2);
  Check("select drive C", machine::GetCurrentDrive() == 2);
}

// The mode set clears the screen, and the later checks read cells straight from video memory. A
// cell is a word with the attribute in the high byte, at (row * 80 + column) * 2.
void CheckConsoleAndVideo() {
  uint8_t tail[128];
  machine::CommandTail(tail);
  // The count of 6 covers the blank and "hello" but not the carriage return, which the comparison
  // of 7 bytes includes.
  Check("command tail", tail[0] == 6 && std::memcmp(tail + 1, " hello\r", 7) == 0);

  Check("video mode 3", machine::GetVideoMode() == 3);
  machine::SetVideoMode(3);
  Check("mode set clears", machine::LoadVideoCell(0xB800, 0) == 0x0720);
  machine::SetCursor(5, 7);
  uint8_t row = 0;
  uint8_t column = 0;
  machine::GetCursor(&row, &column);
  Check("cursor", row == 5 && column == 7);
  machine::StoreVideoCell(0xB800, (3 * 80 + 4) * 2, 0x1E41);
  Check("video cell", machine::LoadVideoCell(0xB800, (3 * 80 + 4) * 2) == 0x1E41);
  machine::SetCursor(3, 4);
  Check("attribute at cursor", machine::AttributeAtCursor() == 0x1E);
  machine::ClearWindow(0x17, 0, 0, 24, 79);
  Check("clear window", machine::LoadVideoCell(0xB800, 0) == 0x1720 &&
                            machine::LoadVideoCell(0xB800, 3998) == 0x1720);
  // Row 10 starts at 1600, so Z, a and b stand at 1600, 1602 and 1604. The $ ends the string
  // unprinted, leaving the cursor in column 3.
  machine::SetCursor(10, 0);
  machine::CharacterOutput('Z');
  machine::StringOutput("ab$");
  machine::GetCursor(&row, &column);
  Check("character and string output", (machine::LoadVideoCell(0xB800, 1600) & 0xFF) == 'Z' &&
                                           (machine::LoadVideoCell(0xB800, 1604) & 0xFF) == 'b' &&
                                           row == 10 && column == 3);
  // A BIOS without this call returns the 10h unchanged.
  Check("VGA answers the EGA information call", machine::EgaInformation(0x10) != 0x10);
  Check("CRT controller at 3D4h", machine::BiosDataWord(0x63) == 0x3D4);
  Check("EGA active bit", (machine::BiosDataByte(0x87) & 0x08) == 0);
  bool seen_retrace = false;
  bool seen_display = false;
  // The bounded loop makes a stuck status bit a failed check instead of a hang.
  for (uint32_t i = 0; i < 200000 && !(seen_retrace && seen_display); ++i) {
    if (machine::ReadPort(0x3DA) & 1)
      seen_retrace = true;
    else
      seen_display = true;
  }
  Check("status port toggles", seen_retrace && seen_display);
  uint16_t start = machine::TimerTicks();
  bool ticked = false;
  for (uint32_t i = 0; i < 10000000 && !ticked; ++i) ticked = machine::TimerTicks() != start;
  Check("timer ticks", ticked);
  uint16_t function = 0;
  uint16_t high;
  uint16_t low;
  asm volatile("int $0x1a" : "+a"(function), "=c"(high), "=d"(low) : : "cc");
  // The BIOS count is read first, so TimerTicks may be one ahead; the 16-bit subtraction also
  // holds when the low word wraps from FFFFh to 0.
  Check("ticks as BIOS 1Ah/00h counts them",
        static_cast<uint16_t>(machine::TimerTicks() - low) <= 1);
  uint8_t character = 0;
  uint8_t scan = 0;
  // If KEYDRIVE has no key left, it ends the program at this wait and SVCCHECK.TXT is not written.
  machine::ReadKey(&character, &scan);
  Check("read key", character == 'A' && scan == 0x1E);
}

// The start-up zeroes .bss (KEYDRIVE paints the memory beforehand) and
// runs the static initialisers.
uint8_t zeroed[512];
// Volatile keeps the compiler from working out the sum itself, so 4322h can only come from an
// initialiser run at start-up.
volatile uint16_t seed = 0x4321;
[[gnu::noinline]] uint16_t ComputedAtStart() { return static_cast<uint16_t>(seed + 1); }
uint16_t initialised = ComputedAtStart();

void CheckStartUp() {
  bool all_zero = true;
  for (uint8_t byte : zeroed) all_zero = all_zero && byte == 0;
  Check(".bss zeroed", all_zero);
  Check("static initialisers ran", initialised == 0x4322);
  uint32_t stack;
  asm("movl %%esp, %0" : "=r"(stack));
  Check("ESP high word zero", (stack >> 16) == 0);
}

std::jmp_buf jump;
volatile int jumped = 0;

[[gnu::noinline]] void JumpBack(int value) { std::longjmp(jump, value); }

// Control leaves setjmp three times: with 0, then 5, then 1, because longjmp must turn 0 into 1.
// The static jumped tells the passes apart, as value alone is what is being tested.
void CheckRuntime() {
  volatile uint32_t kept = 0x12345678;
  int value = setjmp(jump);
  if (jumped == 0) {
    jumped = 1;
    JumpBack(5);
  } else if (jumped == 1) {
    Check("longjmp returns its value", value == 5 && kept == 0x12345678);
    jumped = 2;
    JumpBack(0);
  } else {
    Check("longjmp with 0 returns 1", value == 1);
  }

  // Volatile operands force the division to happen at run time, while the expected values are
  // constants the compiler can fold.
  volatile uint64_t dividend = 0x123456789ABCDEF0ull;
  volatile uint64_t divisor = 0x12345ull;
  Check("64-bit unsigned division", dividend / divisor == 0x123456789ABCDEF0ull / 0x12345ull &&
                                        dividend % divisor == 0x123456789ABCDEF0ull % 0x12345ull);
  volatile int64_t negative = -0x123456789ABCll;
  volatile int64_t by = 1000;
  Check("64-bit signed division",
        negative / by == -0x123456789ABCll / 1000 && negative % by == -0x123456789ABCll % 1000);

  // Both moves overlap. A plain forward copy would give "abababah" in the first, having
  // overwritten source bytes before reading them.
  char text[] = "abcdefgh";
  std::memmove(text + 2, text, 5);
  Check("memmove upward", std::memcmp(text, "ababcdeh", 8) == 0);
  std::memmove(text, text + 3, 5);
  Check("memmove downward", std::memcmp(text, "bcdehdeh", 8) == 0);
  Check("strlen", std::strlen("SIGWARD") == 7);
}

}  // namespace

// Install comes before the other machine calls, and ShrinkMemory before the allocations, which
// need the memory it returns to DOS.
extern "C" [[noreturn]] void ProgramMain() {
  machine::Install(dos::Services());
  machine::ShrinkMemory();
  CheckStartUp();
  CheckRuntime();
  CheckMemory();
  CheckFiles();
  CheckDrivesAndDirectories();
  CheckConsoleAndVideo();
  machine::Handle handle;
  uint16_t done = 0;
  if (machine::CreateFile("SVCCHECK.TXT", &handle)) {
    // The file services take a block and an offset, so the near log text is passed as the
    // program's own segment plus its near offset.
    machine::WriteFile(handle, Block{dos::ProgramSegment()}, dos::NearOffset(log_text), log_length,
                       &done);
    machine::CloseFile(handle);
  }
  machine::Exit(failures);
}
