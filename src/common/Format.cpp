#include "common/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kw {

std::string VStrPrintf(const char* format, va_list args) {
  char small[512];
  va_list copy;
  // The first vsnprintf uses up its argument list, so it gets the copy and args stays fresh for a
  // second pass.
  va_copy(copy, args);
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) return std::string();
  // The needed count leaves out the terminator: 511 characters still fit in small, 512 go to big.
  if (static_cast<size_t>(needed) < sizeof small) return std::string(small, needed);
  std::string big(static_cast<size_t>(needed) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, args);
  big.resize(static_cast<size_t>(needed));
  return big;
}

std::string StrPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VStrPrintf(format, args);
  va_end(args);
  return text;
}

void AppendFixed(std::string& out, double value, int precision) {
  if (!std::isfinite(value)) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%.*f", precision, value);
    out.append(buf, static_cast<size_t>(n));
    return;
  }
  // Fixed notation of a double can need up to ~310 integer digits.
  char buf[400];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
  out.append(buf, result.ptr);
}

void AppendInt(std::string& out, int64_t value) {
  char buf[24];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

void AppendIntPadded(std::string& out, int64_t value, int width) {
  char buf[24];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  int length = static_cast<int>(result.ptr - buf);
  // With width 5, -7 has length 2 and gets three spaces; longer numbers are never cut.
  if (length < width) out.append(static_cast<size_t>(width - length), ' ');
  out.append(buf, result.ptr);
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      out += StrPrintf("\\u%04x", u);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace kw
