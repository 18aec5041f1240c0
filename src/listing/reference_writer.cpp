#include "listing/reference_writer.h"

#include "console/writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"

void CloseOutput() {
  if (!State.OutputOpen) return;
  machine::CloseFile(State.OutputHandle);
  State.OutputOpen = false;
}

bool ReadFileStamp(const char* name) {
  machine::Handle handle;
  if (!machine::OpenFile(name, &handle)) return false;
  machine::GetFileStamp(handle, &State.FileDate, &State.FileTime);
  machine::CloseFile(handle);
  return true;
}

bool StampReferenceFile() {
  machine::Handle handle;
  if (!machine::OpenFile(State.ReferenceName, &handle)) {
    console::Beep();
    return false;
  }
  machine::SetFileStamp(handle, State.FileDate, State.FileTime);
  machine::CloseFile(handle);
  return true;
}

void StampNewReferenceFile() {
  if (!State.StampPending) return;
  State.StampPending = false;
  if (ReadFileStamp("DIR_FILS.LST")) StampReferenceFile();
}
