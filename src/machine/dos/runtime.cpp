// The few run-time routines that gcc's code calls on its own and that the
// C library and libgcc would otherwise provide: the memory and string
// routines, the 64-bit division helpers and the pure-virtual trap. The
// system's libgcc is 32-bit protected-mode code and must never be linked.
#include <cstddef>
#include <cstdint>

#include "machine/dos/divide64.h"
#include "machine/machine.h"

// The string instructions are the copy loops: written in C++, gcc would
// turn the loops back into calls of these very routines. DF is clear (the
// start-up clears it and gcc keeps it so).
extern "C" {

void* memcpy(void* target, const void* source, size_t count) {
  void* d = target;
  asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(count) : : "memory");
  return target;
}

void* memmove(void* target, const void* source, size_t count) {
  if (target <= source) return memcpy(target, source, count);
  // Overlapping with the target above: copy from the top down.
  void* d = static_cast<uint8_t*>(target) + count - 1;
  const void* s = static_cast<const uint8_t*>(source) + count - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
  return target;
}

void* memset(void* target, int value, size_t count) {
  void* d = target;
  asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
  return target;
}

int memcmp(const void* left, const void* right, size_t count) {
  const uint8_t* a = static_cast<const uint8_t*>(left);
  const uint8_t* b = static_cast<const uint8_t*>(right);
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

uint64_t __udivdi3(uint64_t a, uint64_t b) { return dos::DivideUnsigned64(a, b).quotient; }
uint64_t __umoddi3(uint64_t a, uint64_t b) { return dos::DivideUnsigned64(a, b).remainder; }
int64_t __divdi3(int64_t a, int64_t b) { return dos::DivideSigned64(a, b).quotient; }
int64_t __moddi3(int64_t a, int64_t b) { return dos::DivideSigned64(a, b).remainder; }
uint64_t __udivmoddi4(uint64_t a, uint64_t b, uint64_t* remainder) {
  dos::Quotient64 result = dos::DivideUnsigned64(a, b);
  if (remainder != nullptr) *remainder = result.remainder;
  return result.quotient;
}
int64_t __divmoddi4(int64_t a, int64_t b, int64_t* remainder) {
  dos::SignedQuotient64 result = dos::DivideSigned64(a, b);
  *remainder = result.remainder;
  return result.quotient;
}

// A pure virtual function called during construction or destruction: a
// program fault; the program ends with code 255.
void __cxa_pure_virtual() { machine::Exit(255); }

}  // extern "C"
