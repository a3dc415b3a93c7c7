#include "decompiler/SmdNumbers.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace kw {
namespace {

constexpr uint64_t kPowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

template <int P>
void AppendScaledFloat(std::string& out, uint32_t bits, uint64_t mantissa, int exponent) {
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
      q = scaled >> shift;
      const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
      const uint64_t half = uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (q & 1))) ++q;  // ties to even, as printf
    }
  }
  char buf[40];
  char* p = buf;
  if (bits >> 31) *p++ = '-';  // printf keeps the sign of -0.0 and of tiny negatives
  const uint64_t whole = q / scale;
  if (whole < 10)
    *p++ = static_cast<char>('0' + whole);
  else
    p = std::to_chars(p, buf + sizeof buf, whole).ptr;
  if constexpr (P > 0) {
    *p++ = '.';
    uint64_t fraction = q % scale;
    for (int i = P - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    p += P;
  }
  out.append(buf, p);
}

}  // namespace

void AppendFixedFloat(std::string& out, float value, int precision) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int exponentBits = static_cast<int>((bits >> 23) & 0xff);
  // value = mantissa x 2^exponent; past 2^6 the scaled integer could exceed 64 bits.
  const uint64_t mantissa = exponentBits == 0 ? (bits & 0x7fffff) : ((bits & 0x7fffff) | 0x800000);
  const int exponent = exponentBits == 0 ? -149 : exponentBits - 150;
  if (exponentBits == 0xff || exponent > 6) {
    AppendFixed(out, value, precision);
    return;
  }
  switch (precision) {
    case 0:
      return AppendScaledFloat<0>(out, bits, mantissa, exponent);
    case 1:
      return AppendScaledFloat<1>(out, bits, mantissa, exponent);
    case 2:
      return AppendScaledFloat<2>(out, bits, mantissa, exponent);
    case 3:
      return AppendScaledFloat<3>(out, bits, mantissa, exponent);
    case 4:
      return AppendScaledFloat<4>(out, bits, mantissa, exponent);
    case 5:
      return AppendScaledFloat<5>(out, bits, mantissa, exponent);
    case 6:
      return AppendScaledFloat<6>(out, bits, mantissa, exponent);
    case 7:
      return AppendScaledFloat<7>(out, bits, mantissa, exponent);
    case 8:
      return AppendScaledFloat<8>(out, bits, mantissa, exponent);
    case 9:
      return AppendScaledFloat<9>(out, bits, mantissa, exponent);
    default:
      AppendFixed(out, value, precision);
  }
}

}  // namespace kw
