// The digits of the SMD number formatter, inline so that a writer's line of eight numbers is one
// stretch of code the processor can overlap: only the write position links one number to the
// next. SmdNumbers.h is the interface; this header holds what its inline functions expand to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kw::smd_digits {

inline constexpr uint64_t kPowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};

// "00" to "99": digits are written two at a time.
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The N digits of value (below 10^N), leading zeros included, at p.
template <int N>
[[gnu::always_inline]] inline void WriteDigits(char* p, uint32_t value) {
  if constexpr (N >= 2) {
    WriteDigits<N - 2>(p, value / 100);
    std::memcpy(p + N - 2, kPairs + 2 * (value % 100), 2);
  } else if constexpr (N == 1) {
    p[0] = static_cast<char>('0' + value);
  }
}

// The six digits of value (below 10^6), the "%f" decimals nearly every number has: the first
// pair is value / 10^4 in 32.32 fixed point (2^32 / 10^4 rounded up is exact for every value
// below 10^6), and each next pair the fraction left times 100, so no division is chained.
[[gnu::always_inline]] inline void WriteSixDigits(char* p, uint32_t value) {
  uint64_t y = uint64_t{value} * 429497u;
  std::memcpy(p, kPairs + 2 * (y >> 32), 2);
  y = (y & 0xffffffffu) * 100u;
  std::memcpy(p + 2, kPairs + 2 * (y >> 32), 2);
  y = (y & 0xffffffffu) * 100u;
  std::memcpy(p + 4, kPairs + 2 * (y >> 32), 2);
}

// A whole part of 100 or more (rare in a model: coordinates are mostly below 100), out of line.
char* WriteLongWhole(char* p, uint64_t whole);

// "%.{P}f" of mantissa x 2^exponent (mantissa below 2^24, exponent at most 6), the sign taken
// from the float's bits. The whole part and the fraction are split by the binary point, so no
// division by 10^P is needed: the fraction's bits times 10^P, shifted back, rounded to nearest
// with ties to even as printf; a fraction that rounds up to 10^P carries into the whole.
template <int P>
[[gnu::always_inline]] inline char* FormatScaledFloat(char* p, uint32_t bits, uint64_t mantissa,
                                                      int exponent) {
  constexpr uint64_t scale = kPowersOfTen[P];
  uint64_t whole;
  uint64_t fraction = 0;
  if (exponent >= 0) {
    whole = mantissa << exponent;  // below 2^30
  } else {
    // Past 63 bits the fraction is below 2^-39 of a unit and rounds to 0 at any shift as well.
    const int shift = std::min(-exponent, 63);
    whole = mantissa >> shift;
    const uint64_t scaled = (mantissa & ((uint64_t{1} << shift) - 1)) * scale;  // below 2^54
    // Adding just under half, plus one when the truncated quotient is odd, carries into it
    // exactly when the rest is above half or is half with an odd quotient (below 2^54 + 2^63).
    const uint64_t half = uint64_t{1} << (shift - 1);
    // The quotient's parity: whole x 10^P is even but for P = 0, where the whole part decides.
    const uint64_t odd = ((scaled >> shift) + (P == 0 ? whole : 0)) & 1;
    fraction = (scaled + (half - 1) + odd) >> shift;
    const bool carry = fraction == scale;
    whole += carry;
    fraction = carry ? 0 : fraction;
  }
  // The sign, the rounding and the width of small whole parts are random from one number to the
  // next, so they are taken without branches (a mispredicted one costs more than the digits).
  *p = '-';
  p += bits >> 31;  // printf keeps the sign of -0.0 and of tiny negatives
  if (whole < 100) {
    const bool oneDigit = whole < 10;  // then the pair's leading '0' is skipped
    std::memcpy(p, kPairs + 2 * whole + oneDigit, 2);
    p += 2 - oneDigit;
  } else {
    p = WriteLongWhole(p, whole);
  }
  if constexpr (P > 0) {
    *p++ = '.';
    if constexpr (P == 6)
      WriteSixDigits(p, static_cast<uint32_t>(fraction));
    else
      WriteDigits<P>(p, static_cast<uint32_t>(fraction));
    p += P;
  }
  return p;
}

// The case nearly every number a writer prints: "%f" of a normal float below 2^30.
[[gnu::always_inline]] inline bool IsCommonFloat(float value, int precision) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return precision == 6 && ((bits >> 23) & 0xff) - 1 < 156;
}
[[gnu::always_inline]] inline char* FormatCommonFloat(char* p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return FormatScaledFloat<6>(p, bits, (bits & 0x7fffff) | 0x800000,
                              static_cast<int>((bits >> 23) & 0xff) - 150);
}

}  // namespace kw::smd_digits
