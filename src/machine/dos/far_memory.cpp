/*
 * Moves bytes between the program's segment and any other with repeated string instructions, which
 * count down CX, do nothing for a count of zero and need the direction flag clear.
 */
#include "machine/dos/far_memory.h"

#include "machine/dos/interrupts.h"

namespace dos {

void LoadFar(uint16_t segment, uint16_t offset, void* target, uint16_t count) {
  uint16_t source = offset;
  uint16_t destination = NearOffset(target);
  asm volatile(
      "movw %w[segment], %%fs\n\t"
      "rep movsb %%fs:(%%si), %%es:(%%di)"
      : "+S"(source), "+D"(destination), "+c"(count)
      : [segment] "r"(segment)
      : "memory");
}

void StoreFar(uint16_t segment, uint16_t offset, const void* source, uint16_t count) {
  uint16_t from = NearOffset(source);
  uint16_t destination = offset;
  // String stores write through ES and accept no override, so ES is borrowed here and popped
  // before gcc's code, which expects ES = DS, runs again.
  asm volatile(
      "pushw %%es\n\t"
      "movw %w[segment], %%es\n\t"
      "rep movsb\n\t"
      "popw %%es"
      : "+S"(from), "+D"(destination), "+c"(count)
      : [segment] "r"(segment)
      : "memory");
}

void FillFar(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  uint16_t destination = offset;
  asm volatile(
      "pushw %%es\n\t"
      "movw %w[segment], %%es\n\t"
      "rep stosb\n\t"
      "popw %%es"
      : "+D"(destination), "+c"(count)
      : [segment] "r"(segment), "a"(value)
      : "memory");
}

}  // namespace dos
