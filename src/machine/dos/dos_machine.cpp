/*
 * Binds the slots of the machine's service table to the DOS functions that carry them out, so that
 * code holding the table reaches DOS and the BIOS through plain function pointers.
 */
#include "machine/dos/dos_machine.h"

#include <cstddef>

#include "machine/dos/dos_services.h"

namespace dos {
namespace {

// Every slot, in the table's order. A slot added to machine::Services
// trips this until it is filled here too.
constexpr size_t kSlots = 39;
// An initialiser left out would still compile and leave a null pointer, so the slot count is
// checked through the size of the struct.
static_assert(sizeof(machine::Services) == kSlots * sizeof(void (*)()));

// Designated initialisers must follow the order in which the struct declares its members, so a new
// slot goes in at its declared place.
const machine::Services kServices = {
    .shrink_memory = ShrinkMemory,
    .allocate_block = AllocateBlock,
    .load_block = LoadBlock,
    .store_block = StoreBlock,
    .fill_block = FillBlock,
    .exit = Exit,
    .open_file = OpenFile,
    .create_file = CreateFile,
    .read_file = ReadFile,
    .write_file = WriteFile,
    .seek_file = SeekFile,
    .close_file = CloseFile,
    .delete_file = DeleteFile,
    .rename_file = RenameFile,
    .get_file_stamp = GetFileStamp,
    .set_file_stamp = SetFileStamp,
    .find_first = FindFirst,
    .find_next = FindNext,
    .get_current_drive = GetCurrentDrive,
    .select_drive = SelectDrive,
    .get_current_directory = GetCurrentDirectory,
    .change_directory = ChangeDirectory,
    .character_output = CharacterOutput,
    .string_output = StringOutput,
    .command_tail = CommandTail,
    .get_video_mode = GetVideoMode,
    .set_video_mode = SetVideoMode,
    .set_cursor = SetCursor,
    .get_cursor = GetCursor,
    .clear_window = ClearWindow,
    .attribute_at_cursor = AttributeAtCursor,
    .ega_information = EgaInformation,
    .bios_data_byte = BiosDataByte,
    .bios_data_word = BiosDataWord,
    .store_video_cell = StoreVideoCell,
    .load_video_cell = LoadVideoCell,
    .read_port = ReadPort,
    .read_key = ReadKey,
    .timer_ticks = TimerTicks,
};

}  // namespace

// The table has static storage: the pointer stays valid until the program ends, and nobody frees
// it.
const machine::Services* Services() { return &kServices; }

}  // namespace dos
