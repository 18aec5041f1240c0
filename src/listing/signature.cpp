#include "listing/signature.h"

#include "console/writer.h"
#include "machine/machine.h"
#include "shell/program_state.h"
#include "validation/paging.h"

bool OpenTarget() {
  State.ChunkLength = 0;
  State.TargetAtEnd = false;
  State.Run.Signature = Signature{};
  if (!machine::OpenFile(State.TargetName, &State.TargetHandle)) return false;
  State.TargetOpen = true;
  return true;
}

bool ReadChunk() {
  State.ChunkLength = 0;
  uint16_t done = 0;
  if (!machine::ReadFile(State.TargetHandle, State.ReadBlock, 0, kChunkSize, &done)) {
    CloseTarget();
    return false;
  }
  State.ChunkLength = done;
  if (done < kChunkSize) State.TargetAtEnd = true;
  return true;
}

void CloseTarget() {
  if (!State.TargetOpen) return;
  machine::CloseFile(State.TargetHandle);
  State.TargetOpen = false;
}

void AccumulateChunk(uint16_t length) {
  Signature& signature = State.Run.Signature;
  uint32_t low = uint32_t{signature.Length[0]} + length;
  signature.Length[0] = static_cast<uint16_t>(low);
  if (low > 0xFFFF && ++signature.Length[1] == 0) ++signature.Length[2];
  // The countdown of a byte is the number of bytes of its chunk not yet
  // taken, itself included, cut to 8 bits.
  uint8_t piece[256];
  uint16_t sum_a = signature.ChecksumA;
  uint16_t sum_b = signature.ChecksumB;
  for (uint16_t start = 0; start < length; start = static_cast<uint16_t>(start + sizeof piece)) {
    uint16_t count = length - start < static_cast<int>(sizeof piece) ? static_cast<uint16_t>(length - start)
                                                   : static_cast<uint16_t>(sizeof piece);
    machine::LoadBlock(State.ReadBlock, start, piece, count);
    for (uint16_t i = 0; i < count; ++i) {
      uint8_t countdown = static_cast<uint8_t>(length - (start + i));
      sum_a = static_cast<uint16_t>(sum_a + piece[i]);
      sum_b = static_cast<uint16_t>(sum_b + (piece[i] ^ countdown));
    }
  }
  signature.ChecksumA = sum_a;
  signature.ChecksumB = sum_b;
}

bool SignTarget() {
  for (;;) {
    if (!ReadChunk()) break;
    if (State.ChunkLength == 0) {
      CloseTarget();
      return true;
    }
    AccumulateChunk(State.ChunkLength);
    if (State.TargetAtEnd) {
      CloseTarget();
      return true;
    }
  }
  console::Beep();
  ++State.Run.ReadErrorCount;
  console::WriteScript(SCREEN_SCRIPT(R"([NL] [A=0C] "Read error in " [A=0F] [22] [STAY])"));
  console::WriteString(State.TargetName);
  console::WriteScript(SCREEN_SCRIPT(R"([22] [A=0B] " " [STAY])"));
  console::WriteString(State.CurrentPath);
  CheckPageFull();
  return false;
}
