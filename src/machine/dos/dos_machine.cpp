#include "machine/dos/dos_machine.h"

#include "machine/dos/dos_services.h"

namespace dos {
namespace {

const machine::Services kServices = {
    ShrinkMemory,    AllocateBlock,
    LoadBlock,       StoreBlock,
    FillBlock,       Exit,
    OpenFile,        CreateFile,
    ReadFile,        WriteFile,
    CloseFile,       DeleteFile,
    RenameFile,      GetFileStamp,
    SetFileStamp,    FindFirst,
    FindNext,        GetCurrentDrive,
    SelectDrive,     GetCurrentDirectory,
    ChangeDirectory, CharacterOutput,
    StringOutput,    CommandTail,
    GetVideoMode,    SetVideoMode,
    SetCursor,       GetCursor,
    ClearWindow,     AttributeAtCursor,
    EgaInformation,  BiosDataByte,
    BiosDataWord,    StoreVideoCell,
    LoadVideoCell,   ReadPort,
    ReadKey,         TimerTicks,
};

}  // namespace

const machine::Services* Services() { return &kServices; }

}  // namespace dos
