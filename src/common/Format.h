// printf-exact formatting. The appenders are the fast path for big writers (SMD, VTA): they give
// byte for byte what snprintf gives with the format named beside each, without parsing a format.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

std::string StrPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VStrPrintf(const char* format, va_list args);

// "%.{precision}f" (so "%f" is precision 6, "%2.2f" is precision 2: the width of 2 can never
// pad a fixed number with two decimals). Also right for nan and inf.
void AppendFixed(std::string& out, double value, int precision = 6);
// "%d" / "%u" / "%lld".
void AppendInt(std::string& out, int64_t value);
// "%{width}d": right-aligned in at least width characters, padded with spaces.
void AppendIntPadded(std::string& out, int64_t value, int width);

// The text as a JSON string, quotes included: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text);

}  // namespace kw
