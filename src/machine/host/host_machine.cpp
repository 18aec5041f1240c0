// The services table of the host machine: memory blocks, exit, console,
// video, keys and ticks; the file services are in host_files.cpp.
#include "machine/host/host_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/host/host_machine_state.h"

namespace host {

// The services are plain functions with no machine argument, so they find their machine through
// this pointer. Services() sets it, and it must be set before a service runs, because ActiveState
// and ActiveScreen dereference it unchecked.
HostMachine* active_machine = nullptr;

HostMachine::State& ActiveState() { return *active_machine->state_; }
PcScreen& ActiveScreen() { return active_machine->Screen(); }

// Block ids count from 1, so id 0 never names a block. The sum is taken in 64 bits: offset
// 0xFFFFFFF0 with count 0x20 would wrap to 0x10 in 32 bits and pass the check. An access that ends
// exactly at the block's end is allowed; one beyond it stops the process.
uint8_t* BlockBytes(machine::Block block, uint32_t offset, uint32_t count) {
  auto& blocks = ActiveState().blocks;
  if (block.id == 0 || block.id > blocks.size() ||
      uint64_t{offset} + count > blocks[block.id - 1].size()) {
    std::fprintf(stderr, "machine: access outside block %u at %u+%u\n", block.id, offset, count);
    std::abort();
  }
  return blocks[block.id - 1].data() + offset;
}

namespace {

constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;
// Two bytes for each cell, character and attribute: 25 rows of 80 columns would give 4000.
constexpr uint32_t kScreenBytes = kRows * kColumns * 2;

void ShrinkMemory() {}

// A paragraph is 16 bytes, so 4 paragraphs give 64 zeroed bytes. The id is the number of blocks
// after the append, which is why BlockBytes subtracts 1 to index.
bool AllocateBlock(uint32_t paragraphs, machine::Block* block) {
  auto& blocks = ActiveState().blocks;
  blocks.emplace_back(size_t{paragraphs} * 16, uint8_t{0});
  block->id = static_cast<uint16_t>(blocks.size());
  return true;
}

void LoadBlock(machine::Block block, uint32_t offset, void* target, uint16_t count) {
  std::memcpy(target, BlockBytes(block, offset, count), count);
}

void StoreBlock(machine::Block block, uint32_t offset, const void* source, uint16_t count) {
  std::memcpy(BlockBytes(block, offset, count), source, count);
}

void FillBlock(machine::Block block, uint32_t offset, uint8_t value, uint32_t count) {
  std::memset(BlockBytes(block, offset, count), value, count);
}

[[noreturn]] void Exit(uint8_t code) {
  ActiveState().console->Exit(code, ActiveScreen());
  std::abort();  // a console's Exit does not return
}

void CharacterOutput(uint8_t character) {
  if (ActiveScreen().Teletype(character)) ActiveState().console->Bell();
}

// DOS strings end at '$', not at a zero byte: the text must contain one, and a zero before it is
// output like other characters.
void StringOutput(const char* text) {
  for (const char* p = text; *p != '$'; ++p) CharacterOutput(static_cast<uint8_t>(*p));
}

// Laid out as in a DOS program prefix: a length byte, the text, then a carriage return that the
// length leaves out. The text is cut at 126 characters because 1 + 126 + 1 fills the 128 bytes. "A
// B" gives 3, the three characters and 0x0D.
void CommandTail(uint8_t tail[128]) {
  const std::string& text = ActiveState().config.command_tail;
  size_t length = text.size() > 126 ? 126 : text.size();
  tail[0] = static_cast<uint8_t>(length);
  std::memcpy(tail + 1, text.data(), length);
  tail[1 + length] = 0x0D;
}

uint8_t GetVideoMode() { return ActiveScreen().video_mode; }
void SetVideoMode(uint8_t mode) { ActiveScreen().SetMode(mode); }

void SetCursor(uint8_t row, uint8_t column) {
  ActiveScreen().cursor_row = row;
  ActiveScreen().cursor_column = column;
}

void GetCursor(uint8_t* row, uint8_t* column) {
  *row = ActiveScreen().cursor_row;
  *column = ActiveScreen().cursor_column;
}

void ClearWindow(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  ActiveScreen().ClearWindow(attribute, top, left, bottom, right);
}

uint8_t AttributeAtCursor() {
  const PcScreen& screen = ActiveScreen();
  // A cursor outside the screen has no cell to index, so the usual light grey on black is
  // reported.
  if (!screen.CursorVisible()) return 0x07;
  return screen.cells[screen.cursor_row][screen.cursor_column].attribute;
}

// An EGA or VGA changes BL in its reply; an older adapter leaves it as it was.
uint8_t EgaInformation(uint8_t subfunction) {
  return ActiveState().config.adapter == Adapter::Vga ? 0x03 : subfunction;
}

// 0040:0087 with the EGA-not-active bit clear; 0040:0063 the CRT controller.
uint8_t BiosDataByte(uint16_t offset) { return offset == 0x87 ? 0x60 : 0x00; }
// Tests the same adapter setting as ShownSegment; the two must agree, since a program may choose
// its video segment from this port.
uint16_t BiosDataWord(uint16_t offset) {
  if (offset != 0x63) return 0;
  return ActiveState().config.adapter == Adapter::Monochrome ? 0x3B4 : 0x3D4;
}

// The page shown: B000h on a monochrome adapter, B800h on the others. The
// other page is memory that is not shown.
uint16_t ShownSegment() {
  return ActiveState().config.adapter == Adapter::Monochrome ? kMonoSegment : kColourSegment;
}

// The offset is in bytes and a cell takes two, so with 80 columns offset 162 is cell 81: row 1,
// column 1. The low byte is the character and the high byte the attribute, so 0x1F41 stores 'A'
// with attribute 0x1F. Cells not on the shown page go to hidden_video, indexed by offset alone,
// and writes to other segments are dropped.
void StoreVideoCell(uint16_t segment, uint16_t offset, uint16_t cell) {
  if (segment == ShownSegment() && offset + 1u < kScreenBytes) {
    Cell& target = ActiveScreen().cells[offset / 2 / kColumns][offset / 2 % kColumns];
    target.character = static_cast<uint8_t>(cell);
    target.attribute = static_cast<uint8_t>(cell >> 8);
  } else if ((segment == kMonoSegment || segment == kColourSegment) &&
             offset / 2 < ActiveState().hidden_video.size()) {
    ActiveState().hidden_video[offset / 2] = cell;
  }
}

// Picks the cell by the same tests as StoreVideoCell, so a stored cell reads back unchanged; keep
// the two in step. Anything outside the video memory reads as 0.
uint16_t LoadVideoCell(uint16_t segment, uint16_t offset) {
  if (segment == ShownSegment() && offset + 1u < kScreenBytes) {
    const Cell& cell = ActiveScreen().cells[offset / 2 / kColumns][offset / 2 % kColumns];
    return static_cast<uint16_t>(cell.character | cell.attribute << 8);
  }
  if ((segment == kMonoSegment || segment == kColourSegment) &&
      offset / 2 < ActiveState().hidden_video.size())
    return ActiveState().hidden_video[offset / 2];
  return 0;
}

// The CRT status register: always in retrace, so a poll ends at once.
uint8_t ReadPort(uint16_t /*port*/) { return 0x09; }

void ReadKey(uint8_t* character, uint8_t* scan) {
  KeyStroke key = ActiveState().console->WaitKey(ActiveScreen());
  *character = key.character;
  *scan = key.scan;
}

// The file services of host_files.cpp, shown on the display as the program
// works through them.
bool (*open_file_service)(const char*, machine::Handle*);
bool (*read_file_service)(machine::Handle, machine::Block, uint32_t, uint16_t, uint16_t*);

// The console is told before the file service starts, so it can show the current screen ahead of
// the work. The service's own result is passed back unchanged.
bool OpenFileWorking(const char* name, machine::Handle* handle) {
  ActiveState().console->Working(ActiveScreen());
  return open_file_service(name, handle);
}

bool ReadFileWorking(machine::Handle handle, machine::Block block, uint32_t offset, uint16_t count,
                     uint16_t* done) {
  ActiveState().console->Working(ActiveScreen());
  return read_file_service(handle, block, offset, count, done);
}

bool (*sign_file_service)(machine::Handle, machine::Block, uint16_t, machine::SignatureSums*);

bool SignFileWorking(machine::Handle handle, machine::Block block, uint16_t chunk,
                     machine::SignatureSums* sums) {
  ActiveState().console->Working(ActiveScreen());
  return sign_file_service(handle, block, chunk, sums);
}

// Only the low 16 bits are kept, so the count wraps from 65535 to 0. Elapsed time needs 16-bit
// subtraction: from 65530 to 5 is 11 ticks.
uint16_t TimerTicks() {
  return static_cast<uint16_t>(ActiveState().console->Ticks(ActiveScreen()));
}

}  // namespace

// Fills the table but does not make this machine active; Services() does that. The console is kept
// as a bare pointer and is not owned, so it must outlive the use of the services.
HostMachine::HostMachine(const HostMachineConfig& config, HostConsole* console)
    : state_(std::make_unique<State>()) {
  state_->config = config;
  state_->console = console;
  state_->current_drive = config.start_drive;
  for (auto& directory : state_->current_directories) directory.assign(1, '\\');
  // Has to follow the loop, which sets every drive to its root and would overwrite the start
  // directory.
  state_->current_directories[config.start_drive] = config.start_directory;
  machine::Services& s = state_->services;
  s.shrink_memory = ShrinkMemory;
  s.allocate_block = AllocateBlock;
  s.load_block = LoadBlock;
  s.store_block = StoreBlock;
  s.fill_block = FillBlock;
  s.exit = Exit;
  // The order matters from here: the file services are filled in, their pointers saved, and only
  // then replaced by the Working wrappers. Saving after the replacement would make a wrapper call
  // itself without end.
  FillFileServices(&s);
  open_file_service = s.open_file;
  read_file_service = s.read_file;
  s.open_file = OpenFileWorking;
  s.read_file = ReadFileWorking;
  sign_file_service = s.sign_file;
  s.sign_file = SignFileWorking;
  s.character_output = CharacterOutput;
  s.string_output = StringOutput;
  s.command_tail = CommandTail;
  s.get_video_mode = GetVideoMode;
  s.set_video_mode = SetVideoMode;
  s.set_cursor = SetCursor;
  s.get_cursor = GetCursor;
  s.clear_window = ClearWindow;
  s.attribute_at_cursor = AttributeAtCursor;
  s.ega_information = EgaInformation;
  s.bios_data_byte = BiosDataByte;
  s.bios_data_word = BiosDataWord;
  s.store_video_cell = StoreVideoCell;
  s.load_video_cell = LoadVideoCell;
  s.read_port = ReadPort;
  s.read_key = ReadKey;
  s.timer_ticks = TimerTicks;
}

// Closes the descriptors that programs left open; a negative fd marks an entry without one. The
// active pointer is cleared only if it is this machine's, so destroying an inactive machine does
// not disturb the active one.
HostMachine::~HostMachine() {
  for (OpenFileEntry& entry : state_->handles)
    if (entry.fd >= 0) close(entry.fd);
  if (active_machine == this) active_machine = nullptr;
}

// The table belongs to this machine and is valid only while it lives. Its functions act on
// whichever machine was activated last, so call this again before going back to an earlier
// machine.
const machine::Services* HostMachine::Services() {
  active_machine = this;
  return &state_->services;
}

// A path that already exists wins; only when none is found is the path worked out as for a new
// file.
std::string HostMachine::HostPathOf(const char* dos_name) const {
  CanonicalPath path = state_->Canonical(dos_name);
  std::string existing = state_->ResolveExisting(path);
  return existing.empty() ? state_->ResolveForCreate(path) : existing;
}

int HostMachine::OpenHandleCount() const {
  int count = 0;
  for (const OpenFileEntry& entry : state_->handles)
    if (entry.fd >= 0) ++count;
  return count;
}

// Without a signing-ahead object there is nothing to wait for.
void HostMachine::FinishSigningAhead() {
  if (state_->ahead) state_->ahead->Drain();
}

}  // namespace host
