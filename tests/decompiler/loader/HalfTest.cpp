// Half-precision decoding: the special values map to finite numbers, the rest bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "decompiler/format/Half.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

struct HalfCase {
  uint16_t bits;
  float expected;
};

TEST(DecodeHalf, GivesTheValueOfEveryKindOfHalf) {
  const HalfCase cases[] = {
      {0x7C00, 65504.0f},
      {0xFC00, -65504.0f},  // infinity becomes the largest half
      {0x7E00, 0.0f},
      {0xFE01, 0.0f},                       // not a number becomes zero
      {0x0001, std::ldexp(1.0f, -24)},      // smallest subnormal
      {0x83FF, -std::ldexp(1023.0f, -24)},  // largest subnormal, negative
      {0x0400, std::ldexp(1.0f, -14)},      // smallest normal
      {0x3C00, 1.0f},
      {0xC000, -2.0f},
      {0x3555, 0.333251953125f},
      {0x7BFF, 65504.0f},
      {0x0000, 0.0f},
  };
  for (const HalfCase& c : cases)
    EXPECT_EQ(std::bit_cast<uint32_t>(DecodeHalf(c.bits)), std::bit_cast<uint32_t>(c.expected))
        << std::hex << c.bits;
}

TEST(DecodeHalf, KeepsTheSignOfZero) {
  EXPECT_TRUE(std::signbit(DecodeHalf(0x8000)));
  EXPECT_EQ(DecodeHalf(0x8000), 0.0f);
}

TEST(DecodeHalf, ReadsBackWhatTheTestWriterEncodes) {
  for (float v : {0.5f, -0.25f, 3.0f, 1000.0f, -0.0009765625f, 1.490116119384765625e-06f})
    EXPECT_EQ(DecodeHalf(test::EncodeHalf(v)), v) << v;
}

}  // namespace
}  // namespace kw
