// Number formatting shared by the decompiler's text writers. A damaged model can hold NaN or
// infinite floats, and a model compiler rejects a file holding "nan" or "inf", so every float a
// writer prints goes through Finite() first (a non-finite value is written as 0).
#pragma once

#include <cmath>
#include <string>

#include "common/Format.h"

namespace kw {

inline double Finite(double v) {
  return std::isfinite(v) ? v : 0.0;
}

// "%f" (precision 6) or "%.Nf" of a finite value.
inline void AppendNumber(std::string& out, double v, int precision = 6) {
  AppendFixed(out, Finite(v), precision);
}

// " %f" — the separator and the number, the common piece of SMD and VTA lines.
inline void AppendSpacedNumber(std::string& out, double v, int precision = 6) {
  out.push_back(' ');
  AppendFixed(out, Finite(v), precision);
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
