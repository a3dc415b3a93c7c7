// Number formatting shared by the decompiler's text writers. A damaged model can hold NaN or
// infinite floats, and a model compiler rejects a file holding "nan" or "inf", so every float a
// writer prints goes through Finite() first (a non-finite value is written as 0).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/Format.h"
#include "decompiler/SmdNumbersFast.h"

namespace kw {

inline double Finite(double v) {
  return std::isfinite(v) ? v : 0.0;
}

// Byte for byte snprintf's "%.{precision}f" of a float (promoted to double, as printf receives
// it), precision 0 to 9, without the general double formatter: a float times 10^precision is
// an integer of at most 54 bits over a power of two, rounded to nearest with ties to even as the
// C library does. Values too large for that path, NaN and infinity go to AppendFixed.
void AppendFixedFloat(std::string& out, float value, int precision = 6);

inline constexpr size_t kMaxFixedFloatChars = 50;  // "-", 39 digits of FLT_MAX, ".", 9 decimals
// Every value and precision but the common "%f" of a normal float below 2^30, out of line.
char* FormatAnyFixedFloat(char* at, float value, int precision);

// The same characters written at `at`, which has room for kMaxFixedFloatChars; gives the end.
// Precision 0 to 9 (a larger one is taken as 9). Bytes past the end it gives, inside the room,
// may be overwritten. The big writers put whole lines together this way, without a string call
// per number; the common case is inline, so a line's numbers are formatted side by side (forced:
// at -O2 the compiler would call it, and a call per number costs a third of the line's time).
[[gnu::always_inline]] inline char* FormatFixedFloat(char* at, float value, int precision = 6) {
  if (smd_digits::IsCommonFloat(value, precision)) return smd_digits::FormatCommonFloat(at, value);
  return FormatAnyFixedFloat(at, value, precision);
}

// "%d" and "%{width}d" (width at most 20) written at `at`, as AppendInt and AppendIntPadded, with
// room for kMaxIntChars (and the width); bytes past the end, inside the room, may be overwritten.
inline constexpr size_t kMaxIntChars = 20;
char* FormatAnyInt(char* at, int64_t value);
// Bone numbers, link counts and frame numbers are nearly always below 100: those inline.
[[gnu::always_inline]] inline char* FormatInt(char* at, int64_t value) {
  if (static_cast<uint64_t>(value) >= 100) return FormatAnyInt(at, value);
  const bool oneDigit = value < 10;
  std::memcpy(at, smd_digits::kPairs + 2 * value + oneDigit, 2);
  return at + 2 - oneDigit;
}
char* FormatAnyIntPadded(char* at, int64_t value, int width);
// The bone column of the animation lines ("%3d") likewise.
[[gnu::always_inline]] inline char* FormatIntPadded(char* at, int64_t value, int width) {
  if (static_cast<uint64_t>(value) >= 100) return FormatAnyIntPadded(at, value, width);
  const int length = value < 10 ? 1 : 2;
  for (int pad = width - length; pad > 0; --pad) *at++ = ' ';
  std::memcpy(at, smd_digits::kPairs + 2 * value + (2 - length), 2);
  return at + length;
}

// " %f" of a value made finite, as AppendSpacedNumber; room for 1 + kMaxFixedFloatChars.
// The inline case holds finite values only, so it needs no test of its own.
[[gnu::always_inline]] inline char* FormatSpacedNumber(char* at, float v, int precision = 6) {
  *at++ = ' ';
  if (smd_digits::IsCommonFloat(v, precision)) return smd_digits::FormatCommonFloat(at, v);
  return FormatAnyFixedFloat(at, std::isfinite(v) ? v : 0.0f, precision);
}

// Text built through a raw pointer: a writer asks for room for one line, writes its characters
// and commits them, with no call or capacity check per piece. The storage only grows, so a block
// reused for text after text writes each byte once, without clearing it first.
class TextBlock {
 public:
  char* Room(size_t n) {
    if (bytes_.size() - used_ < n) Grow(n);
    return bytes_.data() + used_;
  }
  void Commit(const char* end) { used_ = static_cast<size_t>(end - bytes_.data()); }
  void Append(std::string_view piece) {
    char* at = Room(piece.size());
    std::memcpy(at, piece.data(), piece.size());
    Commit(at + piece.size());
  }
  size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  std::string_view view() const { return std::string_view(bytes_.data(), used_); }
  void Clear() { used_ = 0; }

 private:
  void Grow(size_t n);

  std::string bytes_;  // its size is the room; the text is the first used_ bytes
  size_t used_ = 0;
};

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
