// The DOS programs' 64-bit division (no libgcc there) against the host's.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "machine/dos/divide64.h"

namespace {

// Pairs each value with each non-zero one, 90 divisions in all. The values sit on both sides of
// the 32-bit boundary and reach the top bit, so dividends smaller than, equal to and far larger
// than the divisor all occur.
TEST(DosDivide64, UnsignedMatchesTheHost) {
  const uint64_t values[] = {0,
                             1,
                             7,
                             0xFFFFFFFFu,
                             0x100000000ull,
                             0x123456789ABCDEF0ull,
                             0x8000000000000000ull,
                             std::numeric_limits<uint64_t>::max(),
                             60000,
                             0xFFFFFFFFFFFFull};
  for (uint64_t dividend : values) {
    for (uint64_t divisor : values) {
      if (divisor == 0) continue;
      dos::Quotient64 result = dos::DivideUnsigned64(dividend, divisor);
      EXPECT_EQ(result.quotient, dividend / divisor) << dividend << " / " << divisor;
      EXPECT_EQ(result.remainder, dividend % divisor) << dividend << " % " << divisor;
    }
  }
}

// C++ division on the host truncates, so the remainder takes the dividend's sign: -7 / 10 must
// give 0 and -7, and 10 / -7 must give -1 and 3.
TEST(DosDivide64, SignedRoundsTowardZero) {
  const int64_t values[] = {0,
                            1,
                            -1,
                            7,
                            -7,
                            10,
                            -0x12345,
                            0x7FFFFFFF,
                            -0x80000000LL,
                            std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
  for (int64_t dividend : values) {
    for (int64_t divisor : values) {
      if (divisor == 0) continue;
      // The quotient would be 2^63, one more than int64_t holds, and the host's own division is
      // undefined there.
      if (dividend == std::numeric_limits<int64_t>::min() && divisor == -1) continue;  // overflow
      dos::SignedQuotient64 result = dos::DivideSigned64(dividend, divisor);
      EXPECT_EQ(result.quotient, dividend / divisor) << dividend << " / " << divisor;
      EXPECT_EQ(result.remainder, dividend % divisor) << dividend << " % " << divisor;
    }
  }
}

// The host cannot serve as reference for a zero divisor, so the loops above skip it and the fixed
// result is checked here.
TEST(DosDivide64, ZeroDivisorGivesAllOnesAndTheDividend) {
  dos::Quotient64 result = dos::DivideUnsigned64(12345, 0);
  EXPECT_EQ(result.quotient, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(result.remainder, 12345u);
}

}  // namespace
