/*
 * Does 64-bit division with shifts, comparisons and subtractions, as a 64-bit / here would call
 * the very helpers that rely on this code. Signed division works on magnitudes and puts the signs
 * back afterwards.
 */
#include "machine/dos/divide64.h"

namespace dos {

Quotient64 DivideUnsigned64(uint64_t dividend, uint64_t divisor) {
  if (divisor == 0) return {~uint64_t{0}, dividend};
  // Both fit in 32 bits: the processor's own 32-bit division.
  if ((dividend >> 32) == 0 && (divisor >> 32) == 0) {
    uint32_t low = static_cast<uint32_t>(dividend);
    uint32_t by = static_cast<uint32_t>(divisor);
    return {low / by, low % by};
  }
  uint64_t quotient = 0;
  uint64_t remainder = 0;
  for (int bit = 63; bit >= 0; --bit) {
    // The remainder never exceeds the dividend bits read so far, at most 63 before a shift, so the
    // shift loses nothing even for divisors above 2^63.
    remainder = remainder << 1 | ((dividend >> bit) & 1);
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= uint64_t{1} << bit;
    }
  }
  return {quotient, remainder};
}

SignedQuotient64 DivideSigned64(int64_t dividend, int64_t divisor) {
  // Magnitudes in unsigned arithmetic, so INT64_MIN has one too.
  uint64_t top = dividend < 0 ? 0 - static_cast<uint64_t>(dividend) : dividend;
  uint64_t bottom = divisor < 0 ? 0 - static_cast<uint64_t>(divisor) : divisor;
  Quotient64 magnitude = DivideUnsigned64(top, bottom);
  // For -7 / 2 the magnitudes give 3 and 1, so the results are -3 and -1.
  uint64_t quotient = (dividend < 0) != (divisor < 0) ? 0 - magnitude.quotient : magnitude.quotient;
  uint64_t remainder = dividend < 0 ? 0 - magnitude.remainder : magnitude.remainder;
  return {static_cast<int64_t>(quotient), static_cast<int64_t>(remainder)};
}

}  // namespace dos
