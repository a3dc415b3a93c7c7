// The fast float formatter of the SMD and VTA writers against snprintf, on awkward values and on
// a large sample of bit patterns, for every precision the writers use.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "decompiler/SmdNumbers.h"

namespace kw {
namespace {

// The reference text. The longest value tested, -3e38 at precision 9, needs 50 characters, so the
// buffer never cuts it short.
std::string Printf(float v, int precision) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", precision, static_cast<double>(v));
  return buf;
}
// Starts from an empty string on each call, so the result holds this one number and can be
// compared whole.
std::string Fast(float v, int precision) {
  std::string s;
  AppendFixedFloat(s, v, precision);
  return s;
}

TEST(AppendFixedFloat, MatchesSnprintfOnAwkwardValues) {
  // Exact halves test the tie rule: 2.5 at precision 0 gives "2" where snprintf rounds halves to
  // even. 0.9999995f at precision 6 must carry into "1.000000", and -0.0000004f keeps its sign as
  // "-0.000000".
  const float values[] = {0.0f,
                          -0.0f,
                          0.5f,
                          1.5f,
                          2.5f,
                          -2.5f,
                          0.125f,
                          0.0078125f,
                          -0.0078125f,
                          0.0000005f,
                          -0.0000004f,
                          1e-7f,
                          -1e-7f,
                          0.1f,
                          0.2f,
                          0.3f,
                          2.675f,
                          1.005f,
                          123456.789f,
                          1e9f,
                          1.0737418e9f,
                          4e9f,
                          1e20f,
                          -3e38f,
                          FLT_MAX,
                          FLT_MIN,
                          std::numeric_limits<float>::denorm_min(),
                          57.2957763671875f,
                          0.999999f,
                          0.9999995f,
                          9.9999995f,
                          65504.0f,
                          -65504.0f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  // Comparing text rather than numbers tells -0 from 0 and lets NaN match itself.
  for (float v : values)
    for (int precision : {0, 1, 2, 3, 6, 9})
      EXPECT_EQ(Fast(v, precision), Printf(v, precision)) << v << " at precision " << precision;
}

TEST(AppendFixedFloat, MatchesSnprintfOnRandomBitPatterns) {
  std::mt19937 rng(20240611);
  int mismatches = 0;
  for (int i = 0; i < 300000; ++i) {
    uint32_t bits = static_cast<uint32_t>(rng());  // mt19937 draws 32-bit values
    // Half of the sample in the range a model's coordinates live in.
    if (i % 2) bits = (bits & 0x807fffff) | ((100 + bits % 60) << 23);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    for (int precision : {2, 3, 6})
      if (Fast(v, precision) != Printf(v, precision) && ++mismatches < 10)
        ADD_FAILURE() << std::hexfloat << v << " at precision " << precision << ": "
                      << Fast(v, precision) << " vs " << Printf(v, precision);
  }
  EXPECT_EQ(mismatches, 0);
}

// Every random draw at every precision the formatter takes, 0 to 9 (the writers use 3 and 6).
TEST(AppendFixedFloat, MatchesSnprintfAtEveryPrecision) {
  std::mt19937 rng(20270104);
  int mismatches = 0;
  for (int i = 0; i < 60000; ++i) {
    uint32_t bits = static_cast<uint32_t>(rng());
    if (i % 4) bits = (bits & 0x807fffff) | ((90 + bits % 70) << 23);  // mostly 2^-37 to 2^32
    float v;
    std::memcpy(&v, &bits, sizeof v);
    for (int precision = 0; precision <= 9; ++precision)
      if (Fast(v, precision) != Printf(v, precision) && ++mismatches < 10)
        ADD_FAILURE() << std::hexfloat << v << " at precision " << precision << ": "
                      << Fast(v, precision) << " vs " << Printf(v, precision);
  }
  EXPECT_EQ(mismatches, 0);
}

// The values exactly halfway between two results at precision P are the odd multiples of
// 2^-(P+1) (x 10^P = odd x 5^P / 2): printf rounds them to even. Each is taken with its float
// neighbours, which must round away from the tie, and with both signs; the odd multiples run
// through every whole part to 64 and are spread on to 2^24.
TEST(AppendFixedFloat, RoundsTiesToEvenAsSnprintf) {
  int mismatches = 0;
  for (int precision = 0; precision <= 9; ++precision) {
    const double unit = std::ldexp(1.0, -(precision + 1));
    const int64_t dense = int64_t{64} << (precision + 1);
    for (int64_t q = 1; q < (int64_t{1} << 24); q += q < dense ? 2 : 2 * 9973) {
      const float tie = static_cast<float>(static_cast<double>(q) * unit);  // exact: q < 2^24
      for (float v : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, FLT_MAX)}) {
        for (float signedV : {v, -v}) {
          if (Fast(signedV, precision) != Printf(signedV, precision) && ++mismatches < 10)
            ADD_FAILURE() << std::hexfloat << signedV << " at precision " << precision << ": "
                          << Fast(signedV, precision) << " vs " << Printf(signedV, precision);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The floats just below a whole number w, for w to 1000 and a few larger ones, and those just
// above w - half a unit of the last decimal: the fractions that round up to a full unit carry
// into the whole part (0.9999996 -> "1.000000", 99.9996 at 3 decimals -> "100.000", 0.6 at none
// -> "1").
TEST(AppendFixedFloat, CarriesIntoTheWholePartAsSnprintf) {
  std::vector<float> wholes;
  for (int w = 1; w <= 1000; ++w) wholes.push_back(static_cast<float>(w));
  for (float w : {1e4f, 1e5f, 1e6f, 8388608.0f, 16777216.0f, 1073741824.0f}) wholes.push_back(w);
  int mismatches = 0;
  auto check = [&](float v, int precision) {
    for (float signedV : {v, -v})
      if (Fast(signedV, precision) != Printf(signedV, precision) && ++mismatches < 10)
        ADD_FAILURE() << std::hexfloat << signedV << " at precision " << precision << ": "
                      << Fast(signedV, precision) << " vs " << Printf(signedV, precision);
  };
  for (float w : wholes) {
    for (int precision : {0, 1, 3, 6, 9}) {
      float below = w;
      for (int step = 0; step < 64; ++step, below = std::nextafter(below, 0.0f))
        check(below, precision);
      float halfway = w - 0.5f * static_cast<float>(std::pow(10.0, -precision));
      halfway = std::nextafter(halfway, 0.0f);
      for (int step = 0; step < 8 && halfway < w; ++step, halfway = std::nextafter(halfway, w))
        check(halfway, precision);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The line writers' integers: the inline path below 100 and the library's beyond, at the edges.
TEST(FormatInt, MatchesToChars) {
  std::vector<int64_t> values = {
      std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
      std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  for (int64_t v = -1000; v <= 1000; ++v) values.push_back(v);
  for (int64_t v : values) {
    char buf[kMaxIntChars + 1];
    const std::string fast(buf, FormatInt(buf, v));
    EXPECT_EQ(fast, std::to_string(v));
    for (int width : {0, 3, 5}) {
      char padded[kMaxIntChars + 8];
      char expected[64];
      std::snprintf(expected, sizeof expected, "%*lld", width, static_cast<long long>(v));
      EXPECT_EQ(std::string(padded, FormatIntPadded(padded, v, width)), expected);
    }
  }
}

}  // namespace
}  // namespace kw
