// Number formatting shared by the decompiler's text writers. A damaged model can hold NaN or
// infinite floats, and a model compiler rejects a file holding "nan" or "inf", so every float a
// writer prints goes through Finite() first (a non-finite value is written as 0).
#pragma once

#include <cmath>
#include <string>

#include "common/Format.h"

namespace kw {

inline double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Byte for byte snprintf's "%.{precision}f" of a float (promoted to double, as printf receives
// it), precision 0 to 9, without the general double formatter: a float times 10^precision is
// an integer of at most 54 bits over a power of two, rounded to nearest with ties to even as the
// C library does. Values too large for that path, NaN and infinity go to AppendFixed.
void AppendFixedFloat(std::string& out, float value, int precision = 6);

// "%f" (precision 6) or "%.Nf" of a finite value.
inline void AppendNumber(std::string& out, double v, int precision = 6) {
  AppendFixed(out, Finite(v), precision);
}
inline void AppendNumber(std::string& out, float v, int precision = 6) {
  AppendFixedFloat(out, std::isfinite(v) ? v : 0.0f, precision);
}

// " %f" — the separator and the number, the common piece of SMD and VTA lines.
inline void AppendSpacedNumber(std::string& out, float v, int precision = 6) {
  out.push_back(' ');
  AppendNumber(out, v, precision);
}

// The integer part of a float, truncated toward zero, without the undefined behaviour of a cast
// of a value outside int's range (or NaN, which gives 0).
inline int TruncateToInt(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace kw
