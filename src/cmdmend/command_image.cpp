// Loading COMMAND.COM into the image block, patching it and writing it back.
//
// Files on disk after each outcome:
//   not present, too large, read error, pattern not found: nothing changed.
//   COMMAND.$$$ not created: nothing changed.
//   a write or the close of COMMAND.$$$ fails: COMMAND.$$$ partly written.
//   COMMAND.COM to COMMAND.BAK fails: COMMAND.$$$ holds the patched copy;
//     COMMAND.BAK deleted if it existed and could be deleted.
//   COMMAND.$$$ to COMMAND.COM fails: COMMAND.BAK is renamed back, so the
//     unpatched COMMAND.COM stays in place and COMMAND.$$$ holds the patched
//     copy.
//   success: COMMAND.COM patched, COMMAND.BAK the unpatched file.
// COMMAND.COM itself is never written: only the renames at the very end
// touch it.
#include "cmdmend/command_image.h"

#include "cmdmend/fixer_screen.h"
#include "cmdmend/fixer_state.h"
#include "cmdmend/fixer_texts.h"
#include "cmdmend/patch_search.h"
#include "cmdmend/restart.h"
#include "machine/machine.h"

namespace cmdmend {
namespace {

constexpr char kCommandName[] = "COMMAND.COM";
constexpr char kCopyName[] = "COMMAND.$$$";
constexpr char kBackupName[] = "COMMAND.BAK";

[[noreturn]] void FailWith(const uint8_t* message) {
  FixerBeep();
  WriteFixerText(message);
  ReturnToRestartPoint();
}

// The size of the open COMMAND.COM, with its file pointer back at the start.
bool MeasureInput(uint32_t* size) {
  uint32_t start;
  return machine::SeekFile(Fixer.InputHandle, 2, 0, size) &&
         machine::SeekFile(Fixer.InputHandle, 0, 0, &start);
}

void LoadCommandImage() {
  if (!machine::OpenFile(kCommandName, &Fixer.InputHandle)) FailWith(kNotPresentText);
  Fixer.InputOpen = true;
  // A file larger than the block is refused before anything is read into
  // it, with the read-error message.
  uint32_t size;
  if (!MeasureInput(&size) || size > kImageBytes) FailWith(kReadErrorText);
  Fixer.ImageWindow = 0;
  Fixer.ChunkPosition = 0;
  for (;;) {
    // Four full chunks leave 384 bytes of the block, so the last read asks
    // only for what fits; it is short, and ends the image, like any read
    // that delivers less than a chunk.
    uint32_t room = kImageBytes - Fixer.ImageWindow;
    uint16_t ask = room < kChunkBytes ? static_cast<uint16_t>(room) : kChunkBytes;
    uint16_t done;
    if (!machine::ReadFile(Fixer.InputHandle, Fixer.ImageBlock, Fixer.ImageWindow, ask, &done))
      FailWith(kReadErrorText);
    Fixer.ChunkTable[Fixer.ChunkPosition++] = done;
    if (done != kChunkBytes) break;
    Fixer.ImageWindow += kChunkBytes;
  }
  machine::CloseFile(Fixer.InputHandle);
  Fixer.InputOpen = false;
}

// The bytes of the image: the chunk counts up to the first zero entry.
uint32_t ImageLength() {
  uint32_t length = 0;
  for (int entry = 0; entry < kChunkTableEntries && Fixer.ChunkTable[entry] != 0; ++entry)
    length += Fixer.ChunkTable[entry];
  return length;
}

void PatchCommandImage() {
  uint32_t place;
  if (!FindPatchPlace(Fixer.ImageBlock, ImageLength(), &place)) FailWith(kNotFoundText);
  machine::SetBlockByte(Fixer.ImageBlock, place + kAttributeOffset, kWidenedAttribute);
  machine::SetBlockByte(Fixer.ImageBlock, place + kTestOffset, kWidenedAttribute);
  WriteFixerText(kSuccessText);
}

[[noreturn]] void SaveCommandImage() {
  Fixer.ImageWindow = 0;
  Fixer.ChunkPosition = 0;
  if (!machine::CreateFile(kCopyName, &Fixer.OutputHandle)) FailWith(kWriteErrorText);
  Fixer.OutputOpen = true;
  while (Fixer.ChunkPosition < kChunkTableEntries && Fixer.ChunkTable[Fixer.ChunkPosition] != 0) {
    uint16_t count = Fixer.ChunkTable[Fixer.ChunkPosition++];
    uint16_t done;
    if (!machine::WriteFile(Fixer.OutputHandle, Fixer.ImageBlock, Fixer.ImageWindow, count,
                            &done) ||
        done != count)
      FailWith(kWriteErrorText);
    Fixer.ImageWindow += kChunkBytes;
  }
  // DOS completes the file's directory entry at the close, so a failed close
  // is a failed write. The open mark stays, and the restart point closes
  // again.
  if (!machine::CloseFile(Fixer.OutputHandle)) FailWith(kWriteErrorText);
  Fixer.OutputOpen = false;
  machine::DeleteFile(kBackupName);  // a missing or read-only backup stays
  if (!machine::RenameFile(kCommandName, kBackupName)) FailWith(kRenameErrorText);
  if (!machine::RenameFile(kCopyName, kCommandName)) {
    // Put the unpatched interpreter back, so the machine keeps a command
    // interpreter; the patched copy stays as COMMAND.$$$.
    machine::RenameFile(kBackupName, kCommandName);
    FailWith(kRenameErrorText);
  }
  ReturnToRestartPoint();
}

}  // namespace

void RepairCommandFile() {
  LoadCommandImage();
  PatchCommandImage();
  SaveCommandImage();
}

void CloseFixerFiles() {
  if (Fixer.InputOpen) machine::CloseFile(Fixer.InputHandle);
  if (Fixer.OutputOpen) machine::CloseFile(Fixer.OutputHandle);
  Fixer.InputOpen = false;
  Fixer.OutputOpen = false;
}

}  // namespace cmdmend
