// The fast float formatter of the SMD and VTA writers against snprintf, on awkward values and on
// a large sample of bit patterns, for every precision the writers use.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "decompiler/SmdNumbers.h"

namespace kw {
namespace {

std::string Printf(float v, int precision) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", precision, static_cast<double>(v));
  return buf;
}
std::string Fast(float v, int precision) {
  std::string s;
  AppendFixedFloat(s, v, precision);
  return s;
}

TEST(AppendFixedFloat, MatchesSnprintfOnAwkwardValues) {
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

}  // namespace
}  // namespace kw
