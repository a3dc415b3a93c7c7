#include "decompiler/SmdNumbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kw {
namespace {

constexpr uint64_t kPowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// "00" to "99": the decimals are written two at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The N digits of value (below 10^N), leading zeros included, at p; unrolled when compiled.
template <int N>
[[gnu::always_inline]] inline void WriteDigits(char* p, uint32_t value) {
  if constexpr (N >= 2) {
    WriteDigits<N - 2>(p, value / 100);
    std::memcpy(p + N - 2, kDigitPairs + 2 * (value % 100), 2);
  } else if constexpr (N == 1) {
    p[0] = static_cast<char>('0' + value);
  }
}

// The six digits of value (below 10^6), the "%f" decimals nearly every number has: the first
// pair is value / 10^4 in 32.32 fixed point (2^32 / 10^4 rounded up is exact for every value
// below 10^6), and each next pair the fraction left times 100, so no division is chained.
[[gnu::always_inline]] inline void WriteSixDigits(char* p, uint32_t value) {
  uint64_t y = uint64_t{value} * 429497u;
  std::memcpy(p, kDigitPairs + 2 * (y >> 32), 2);
  y = (y & 0xffffffffu) * 100u;
  std::memcpy(p + 2, kDigitPairs + 2 * (y >> 32), 2);
  y = (y & 0xffffffffu) * 100u;
  std::memcpy(p + 4, kDigitPairs + 2 * (y >> 32), 2);
}

// One function per precision, each small enough to keep its values in registers; the caller
// picks one by a jump.
template <int P>
[[gnu::noinline]] char* FormatScaledFloat(char* p, uint32_t bits, uint64_t mantissa, int exponent) {
  constexpr uint64_t scale = kPowersOfTen[P];  // a constant divisor: the divisions are products
  uint64_t q;
  if (exponent >= 0) {
    q = (mantissa << exponent) * scale;  // below 2^30 x 10^9 < 2^60
  } else {
    const int shift = -exponent;
    const uint64_t scaled = mantissa * scale;  // below 2^24 x 10^9 < 2^54
    if (shift >= 64) {
      q = 0;  // below half of the last digit
    } else {
      // Rounded to nearest, ties to even as printf: adding just under half, plus one when the
      // truncated quotient is odd, carries into it exactly when the rest is above half or is
      // half with an odd quotient (below 2^54 + 2^63, no overflow).
      const uint64_t half = uint64_t{1} << (shift - 1);
      q = (scaled + (half - 1) + ((scaled >> shift) & 1)) >> shift;
    }
  }
  // The sign, the rounding and the width of small whole parts are random from one number to the
  // next, so they are taken without branches (a mispredicted one costs more than the digits).
  *p = '-';
  p += bits >> 31;  // printf keeps the sign of -0.0 and of tiny negatives
  const uint64_t whole = q / scale;
  if (whole < 100) {
    const bool oneDigit = whole < 10;  // then the pair's leading '0' is skipped
    std::memcpy(p, kDigitPairs + 2 * whole + oneDigit, 2);
    p += 2 - oneDigit;
  } else {
    p = std::to_chars(p, p + kMaxIntChars, whole).ptr;
  }
  if constexpr (P > 0) {
    *p++ = '.';
    if constexpr (P == 6)
      WriteSixDigits(p, static_cast<uint32_t>(q % scale));
    else
      WriteDigits<P>(p, static_cast<uint32_t>(q % scale));
    p += P;
  }
  return p;
}

// Values the scaled path cannot take (NaN, infinity, large magnitudes) go to the library
// formatters, as AppendFixed does for a double: snprintf for the non-finite ones, to_chars (the
// same digits as printf) for the rest.
char* FormatWithLibrary(char* at, float value, int precision) {
  const double v = value;
  if (!std::isfinite(v)) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", precision, v);
    std::memcpy(at, buf, static_cast<size_t>(n));
    return at + n;
  }
  return std::to_chars(at, at + kMaxFixedFloatChars, v, std::chars_format::fixed, precision).ptr;
}

[[gnu::noinline]] char* FormatAnyFixedFloat(char* at, float value, int precision) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int exponentBits = static_cast<int>((bits >> 23) & 0xff);
  // value = mantissa x 2^exponent; past 2^6 the scaled integer could exceed 64 bits.
  const uint64_t mantissa = exponentBits == 0 ? (bits & 0x7fffff) : ((bits & 0x7fffff) | 0x800000);
  const int exponent = exponentBits == 0 ? -149 : exponentBits - 150;
  precision = std::clamp(precision, 0, 9);  // the room promised is for at most 9 decimals
  if (exponentBits == 0xff || exponent > 6) return FormatWithLibrary(at, value, precision);
  switch (precision) {
    case 0:
      return FormatScaledFloat<0>(at, bits, mantissa, exponent);
    case 1:
      return FormatScaledFloat<1>(at, bits, mantissa, exponent);
    case 2:
      return FormatScaledFloat<2>(at, bits, mantissa, exponent);
    case 3:
      return FormatScaledFloat<3>(at, bits, mantissa, exponent);
    case 4:
      return FormatScaledFloat<4>(at, bits, mantissa, exponent);
    case 5:
      return FormatScaledFloat<5>(at, bits, mantissa, exponent);
    case 6:
      return FormatScaledFloat<6>(at, bits, mantissa, exponent);
    case 7:
      return FormatScaledFloat<7>(at, bits, mantissa, exponent);
    case 8:
      return FormatScaledFloat<8>(at, bits, mantissa, exponent);
    default:
      return FormatScaledFloat<9>(at, bits, mantissa, exponent);
  }
}

}  // namespace

char* FormatFixedFloat(char* at, float value, int precision) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // "%f" of a normal float below 2^30, nearly every number a writer prints, taken first.
  const uint32_t exponentBits = (bits >> 23) & 0xff;
  if (precision == 6 && exponentBits - 1 < 156)
    return FormatScaledFloat<6>(at, bits, (bits & 0x7fffff) | 0x800000,
                                static_cast<int>(exponentBits) - 150);
  return FormatAnyFixedFloat(at, value, precision);
}

void AppendFixedFloat(std::string& out, float value, int precision) {
  if (precision < 0 || precision > 9) {
    AppendFixed(out, value, precision);  // more characters than FormatFixedFloat makes room for
    return;
  }
  char buf[kMaxFixedFloatChars];
  out.append(buf, FormatFixedFloat(buf, value, precision));
}

char* FormatInt(char* at, int64_t value) {
  return std::to_chars(at, at + kMaxIntChars, value).ptr;
}

char* FormatIntPadded(char* at, int64_t value, int width) {
  char digits[kMaxIntChars];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const int length = static_cast<int>(end - digits);
  for (int pad = width - length; pad > 0; --pad) *at++ = ' ';
  std::memcpy(at, digits, static_cast<size_t>(length));
  return at + length;
}

void TextBlock::Grow(size_t n) {
  bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
}

}  // namespace kw
