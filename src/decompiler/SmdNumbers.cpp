#include "decompiler/SmdNumbers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kw {

char* smd_digits::WriteLongWhole(char* p, uint64_t whole) {
  return std::to_chars(p, p + kMaxIntChars, whole).ptr;
}

namespace {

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

}  // namespace

char* FormatAnyFixedFloat(char* at, float value, int precision) {
  using smd_digits::FormatScaledFloat;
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

void AppendFixedFloat(std::string& out, float value, int precision) {
  if (precision < 0 || precision > 9) {
    AppendFixed(out, value, precision);  // more characters than FormatFixedFloat makes room for
    return;
  }
  char buf[kMaxFixedFloatChars];
  out.append(buf, FormatFixedFloat(buf, value, precision));
}

char* FormatAnyInt(char* at, int64_t value) {
  return std::to_chars(at, at + kMaxIntChars, value).ptr;
}

char* FormatAnyIntPadded(char* at, int64_t value, int width) {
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
