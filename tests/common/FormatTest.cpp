// The fast appenders must agree with snprintf byte for byte, including on awkward values.
#include "common/Format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace kw {
namespace {

std::string Printed(const char* format, double value) {
  // Large enough for the longest case, -DBL_MAX with %f: a sign, 309 digits, the point and 6
  // decimals make 317 characters. A smaller buffer would cut the expected text short.
  char buf[512];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

TEST(AppendFixed, MatchesSnprintfOnAwkwardValues) {
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           0.125,
                           0.0625,
                           -0.0000004,
                           -0.0000005,
                           0.0000005,
                           1e-300,
                           -1e-300,
                           1e300,
                           DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN,
                           123456789.123456789,
                           0.1,
                           0.2,
                           0.3,
                           2.675,
                           1.005,
                           23.976,
                           -1.0 / 3,
                           4294967296.5,
                           static_cast<float>(0.1),
                           static_cast<float>(-7.3)};
  struct Case {
    const char* format;
    int precision;
  } cases[] = {{"%f", 6}, {"%2.2f", 2}, {"%2.3f", 3}, {"%.0f", 0}, {"%.1f", 1}};
  for (const auto& c : cases) {
    for (double v : values) {
      std::string out;
      AppendFixed(out, v, c.precision);
      EXPECT_EQ(out, Printed(c.format, v)) << c.format << " of " << v;
    }
  }
}

TEST(AppendFixed, NonFiniteValuesPrintLikePrintf) {
  for (double v : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
    std::string out;
    AppendFixed(out, v, 6);
    EXPECT_EQ(out, Printed("%f", v));
  }
}

TEST(AppendInt, PaddedMatchesSnprintf) {
  // At width 3, 7 gets two spaces in front, -7 gets one, and 1000 runs over the width uncut.
  for (long long v : {0LL, 7LL, -7LL, 42LL, 999LL, 1000LL, -100LL, 2147483647LL, -2147483648LL}) {
    std::string out;
    AppendIntPadded(out, v, 3);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3lld", v);
    EXPECT_EQ(out, buf);
  }
}

TEST(StrPrintf, GrowsBeyondTheSmallBuffer) {
  std::string longText(2000, 'x');
  EXPECT_EQ(StrPrintf("[%s]", longText.c_str()), "[" + longText + "]");
}

// Outside text (model and file names) goes into JSON reports: every byte a JSON reader would
// take for the end of the string or a raw control character is escaped; UTF-8 stays as it is.
TEST(JsonString, EscapesWhatWouldEndOrBreakTheString) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"models/props_c17/oildrum001.mdl", "\"models/props_c17/oildrum001.mdl\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\mod\\x.mdl", "\"C:\\\\mod\\\\x.mdl\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << text;
}

}  // namespace
}  // namespace kw
