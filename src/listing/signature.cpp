// Opening, signing and closing the target file; the read-error line.
#include "listing/signature.h"

#include "console/writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "validation/paging.h"

bool OpenTarget() {
  State.ChunkLength = 0;
  State.TargetAtEnd = false;
  // SignTarget starts its sums from these fields, so a value left from an earlier file would be
  // added into the next signature.
  State.Run.Signature = Signature{};
  if (!machine::OpenFile(State.TargetName, &State.TargetHandle)) return false;
  State.TargetOpen = true;
  return true;
}

void CloseTarget() {
  // The flag makes a second call harmless: a handle already closed is not closed again.
  if (!State.TargetOpen) return;
  machine::CloseFile(State.TargetHandle);
  State.TargetOpen = false;
}

bool SignTarget() {
  Signature& signature = State.Run.Signature;
  machine::SignatureSums sums;
  sums.checksum_a = signature.ChecksumA;
  sums.checksum_b = signature.ChecksumB;
  for (int word = 0; word < 3; ++word) sums.length[word] = signature.Length[word];
  bool read = machine::SignFile(State.TargetHandle, State.ReadBlock, kChunkSize, &sums);
  // Closed before the outcome is looked at, because CheckPageFull on the error path may not
  // return.
  CloseTarget();
  if (read) {
    signature.ChecksumA = sums.checksum_a;
    signature.ChecksumB = sums.checksum_b;
    // Low word first: 130000 bytes give 64464, 1, 0.
    for (int word = 0; word < 3; ++word) signature.Length[word] = sums.length[word];
    // With SignFileByChunks, 130000 bytes leave 10000 here, and exactly 120000 leave 0, since a
    // full chunk is followed by another read.
    State.ChunkLength = sums.last_chunk;
    State.TargetAtEnd = true;
    return true;
  }
  // What was summed of an unreadable file is not used; the next OpenTarget
  // starts from zero.
  console::Beep();
  CountOne(State.Run.ReadErrorCount);
  console::WriteScript(SCREEN_SCRIPT(R"~([NL] [A=0C] "Read error in " [A=0F] [22] [STAY])~"));
  console::WriteString(State.TargetName);
  console::WriteScript(SCREEN_SCRIPT(R"~([22] [A=0B] " " [STAY])~"));
  console::WriteString(State.CurrentPath);
  CheckPageFull();
  return false;
}
