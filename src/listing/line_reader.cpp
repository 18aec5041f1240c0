#include "listing/line_reader.h"

#include "machine/machine.h"
#include "shell/program_state.h"

void CloseList() {
  if (!State.ListOpen) return;
  machine::CloseFile(State.ListHandle);
  State.ListOpen = false;
}
