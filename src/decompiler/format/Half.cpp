// Half-precision decoding, rebuilt bit by bit as a single so every value is exact.
#include "decompiler/format/Half.h"

#include <bit>

namespace kw {

float DecodeHalf(uint16_t bits) {
  const uint32_t sign = (bits >> 15) & 1u;
  const uint32_t exponent = (bits >> 10) & 0x1Fu;
  const uint32_t mantissa = bits & 0x3FFu;
  if (exponent == 31) {
    if (mantissa != 0) return 0.0f;
    return sign ? -65504.0f : 65504.0f;
  }
  if (exponent == 0 && mantissa != 0) {
    float magnitude = (static_cast<float>(mantissa) / 1024.0f) * 6.103515625e-05f;
    return sign ? -magnitude : magnitude;
  }
  uint32_t singleExponent = exponent == 0 ? 0 : exponent + 112;
  return std::bit_cast<float>((sign << 31) | (singleExponent << 23) | (mantissa << 13));
}

}  // namespace kw
