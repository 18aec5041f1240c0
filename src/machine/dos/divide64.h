// 64-bit division for the real-mode DOS programs, which have no libgcc:
// gcc calls __udivdi3 and its kin (runtime.cpp) for 64-bit / and %, and
// they divide here. Plain C++, so the host tests check it against the
// host's own division.
#pragma once

#include <cstdint>

namespace dos {

struct Quotient64 {
  uint64_t quotient;
  uint64_t remainder;
};

// Unsigned division by shift and subtract. A zero divisor gives an all-ones
// quotient and the dividend as the remainder (there is no trap to raise).
Quotient64 DivideUnsigned64(uint64_t dividend, uint64_t divisor);

// Signed division as C++ defines it: the quotient rounds toward zero and the
// remainder takes the sign of the dividend.
struct SignedQuotient64 {
  int64_t quotient;
  int64_t remainder;
};
SignedQuotient64 DivideSigned64(int64_t dividend, int64_t divisor);

}  // namespace dos
