// Calling DOS and the BIOS from gcc's 16-bit code.
//
// gcc assumes DS = ES = SS, DF = 0 and that the 32-bit registers it keeps
// across calls survive. Each call below names every register the service
// may change; a segment register is only changed inside one asm statement,
// which restores it. INT 10h is wrapped in a save of EBP, which some video
// BIOSes change.
#pragma once

#include <cstdint>

namespace dos {

struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
};

// INT 21h with DS = ES = the program's segment. True when DOS clears carry.
inline bool CallDos(Registers& r) {
  bool carry;
  asm volatile("int $0x21"
               : "=@ccc"(carry), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                 "+D"(r.di)
               :
               : "memory");
  return !carry;
}

// INT 21h with DS = `segment` for the call: the buffer services 3Fh and 40h
// on far memory (DS:DX). True when DOS clears carry.
inline bool CallDosWithData(Registers& r, uint16_t segment) {
  bool carry;
  asm volatile(
      "pushw %%ds\n\t"
      "movw %w[segment], %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      : "=@ccc"(carry), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
      : [segment] "S"(segment)
      : "memory");
  return !carry;
}

// INT 10h, the video BIOS.
inline void CallVideo(Registers& r) {
  asm volatile(
      "pushl %%ebp\n\t"
      "int $0x10\n\t"
      "popl %%ebp"
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
      :
      : "memory", "cc");
}

// The program's own segment (CS = DS = ES = SS in a .COM program).
inline uint16_t ProgramSegment() {
  uint16_t segment;
  asm("movw %%ds, %0" : "=r"(segment));
  return segment;
}

// A near pointer as the 16-bit offset DOS takes.
inline uint16_t NearOffset(const void* pointer) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace dos
