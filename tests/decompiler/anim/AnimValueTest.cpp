// Value streams (runs, their ends, reads past the file) and the packed quaternions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "decompiler/anim/AnimValue.h"

#include "decompiler/anim/CaseName.h"

namespace kw {
namespace {

// A run header cell: stored count in the low byte, run length in the high byte.
uint16_t RunCell(int stored, int length) {
  // RunCell(3, 10) is 0x0A03: three stored values that serve ten frames.
  return static_cast<uint16_t>(stored | (length << 8));
}

std::vector<uint8_t> Cells(std::initializer_list<int> cells) {
  std::vector<uint8_t> bytes;
  for (int c : cells) {
    // The cast wraps negative values to 16 bits and the low byte goes first, so -4 becomes FC FF.
    const uint16_t v = static_cast<uint16_t>(c);
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

struct StreamCase {
  const char* what;
  std::vector<uint8_t> stream;
  int frame;
  float scale;
  float expected;
};

class DecodeAnimValueTable : public testing::TestWithParam<StreamCase> {};

TEST_P(DecodeAnimValueTable, GivesTheValueOfTheFrame) {
  const StreamCase& c = GetParam();
  // Two bytes of padding in front, so the stream does not start at 0.
  std::vector<uint8_t> image = {0xEE, 0xEE};
  image.insert(image.end(), c.stream.begin(), c.stream.end());
  ByteReader reader(image, "model file");
  DecodeFault fault;
  EXPECT_FLOAT_EQ(DecodeAnimValue(reader, 2, c.frame, c.scale, &fault), c.expected) << c.what;
  EXPECT_FALSE(fault.Any()) << fault.message;
}

// Frames 0 to 2 read 5, 6 and 7, and frames 3 to 9 repeat the 7, as the run covers ten frames.
// Frames 10 to 14 belong to the second run and read -4; the cell of length 0 behind it ends the
// stream. A scale of 2 turns these into 10, 12, 14 and -8.
const auto kRun3of10 = Cells({RunCell(3, 10), 5, 6, 7, RunCell(1, 5), -4, RunCell(0, 0)});

// A frame past the end gives 0 and no fault, however far it lies. A cell of length 0 ends the
// stream only behind another run: as the first cell it is passed over, so frame 2 of that case
// reads 3 from the run after it.
INSTANTIATE_TEST_SUITE_P(
    Runs, DecodeAnimValueTable,
    testing::Values(StreamCase{"stored frame 0", kRun3of10, 0, 2.0f, 10.0f},
                    StreamCase{"stored frame 1", kRun3of10, 1, 2.0f, 12.0f},
                    StreamCase{"stored frame 2", kRun3of10, 2, 2.0f, 14.0f},
                    StreamCase{"repeated last value", kRun3of10, 3, 2.0f, 14.0f},
                    StreamCase{"last frame of the run", kRun3of10, 9, 2.0f, 14.0f},
                    StreamCase{"next run", kRun3of10, 10, 2.0f, -8.0f},
                    StreamCase{"next run repeated", kRun3of10, 14, 2.0f, -8.0f},
                    StreamCase{"past the end run", kRun3of10, 15, 2.0f, 0.0f},
                    StreamCase{"far past the end", kRun3of10, 2000000000, 2.0f, 0.0f},
                    StreamCase{"single run then end, frame 0",
                               Cells({RunCell(1, 1), 9, RunCell(0, 0)}), 0, 1.0f, 9.0f},
                    StreamCase{"single run then end, frame 1",
                               Cells({RunCell(1, 1), 9, RunCell(0, 0)}), 1, 1.0f, 0.0f},
                    StreamCase{"a first run of length 0 does not end the stream",
                               Cells({RunCell(0, 0), RunCell(1, 4), 3}), 2, 1.0f, 3.0f},
                    StreamCase{"negative value, fractional scale", Cells({RunCell(1, 1), -32768}),
                               0, 0.5f, -16384.0f}),
    test::CaseName());

TEST(DecodeAnimValue, ACursorGivesTheSameValuesInAnyOrder) {
  // After the empty first run, frames 0 to 2 give 4, 5, 5, frames 3 and 4 give 6, frames 5 to 8
  // give 7, 8, 9, 9, and later frames give 0.
  const std::vector<uint8_t> image = Cells({RunCell(0, 0), RunCell(2, 3), 4, 5, RunCell(1, 2), 6,
                                            RunCell(3, 4), 7, 8, 9, RunCell(0, 0)});
  ByteReader reader(image, "model file");
  const std::vector<uint8_t> other = Cells({RunCell(1, 20), -1});
  ByteReader otherReader(other, "block file");
  AnimValueCursor cursor;
  // Rising, repeated, falling (the walk starts over), past the end, another image, rising.
  for (int frame : {0, 1, 2, 3, 3, 4, 5, 8, 2, 9, 12, 0, 6, 7, 8}) {
    // The call without a cursor keeps nothing between frames and serves as the reference: a cursor
    // may change how the value is found, but not the value.
    EXPECT_EQ(DecodeAnimValue(reader, 0, frame, 1.0f, nullptr, &cursor),
              DecodeAnimValue(reader, 0, frame, 1.0f))
        << "frame " << frame;
    // Both images are read from offset 0, so the offset cannot tell them apart. A cursor that kept
    // its place from the first image would go wrong here, or at frame 0 when the loop returns to
    // the first image.
    if (frame == 12) {
      EXPECT_EQ(DecodeAnimValue(otherReader, 0, 5, 1.0f, nullptr, &cursor), -1.0f);
    }
  }
}

TEST(DecodeAnimValue, NoStreamGivesZero) {
  const std::vector<uint8_t> image = Cells({RunCell(1, 1), 9});
  ByteReader reader(image, "model file");
  EXPECT_EQ(DecodeAnimValue(reader, -1, 0, 1.0f), 0.0f);
}

TEST(DecodeAnimValue, AStreamRunningOffTheFileGivesZeroAndAFault) {
  // The second run's header would lie past the end.
  const std::vector<uint8_t> image = Cells({RunCell(1, 2), 9});
  ByteReader reader(image, "model file");
  DecodeFault fault;
  // The run covers frames 0 and 1 and fills the whole image of 4 bytes, so frame 5 needs a header
  // at offset 4.
  EXPECT_EQ(DecodeAnimValue(reader, 0, 5, 1.0f, &fault), 0.0f);
  EXPECT_NE(fault.message.find("outside the file"), std::string::npos) << fault.message;

  // A run that claims stored values the file does not have.
  const std::vector<uint8_t> cut = Cells({RunCell(3, 3), 1});
  ByteReader cutReader(cut, "model file");
  DecodeFault cutFault;
  // The third stored value would be at offset 6 of an image of 4 bytes.
  EXPECT_EQ(DecodeAnimValue(cutReader, 0, 2, 1.0f, &cutFault), 0.0f);
  EXPECT_TRUE(cutFault.Any());
  // The damage affects only the frames that need the absent bytes: frame 0 still reads its 1.
  EXPECT_EQ(DecodeAnimValue(cutReader, 0, 0, 1.0f, &cutFault), 1.0f);
}

struct Quat48Case {
  const char* what;
  uint16_t a, b, c;
  Quaternion expected;
};

class PackedQuat48Table : public testing::TestWithParam<Quat48Case> {};

TEST_P(PackedQuat48Table, Unpacks) {
  const Quat48Case& c = GetParam();
  const Quaternion q = UnpackQuat48(c.a, c.b, c.c);
  EXPECT_FLOAT_EQ(q.x, c.expected.x);
  EXPECT_FLOAT_EQ(q.y, c.expected.y);
  EXPECT_FLOAT_EQ(q.z, c.expected.z);
  EXPECT_FLOAT_EQ(q.w, c.expected.w);
}

// The first two words are centred on 32768 and divided by it, so 49152 gives 16384 / 32768 = 0.5.
// The third has 15 bits centred on 16384, so 24576 gives 8192 / 16384 = 0.5, and its top bit makes
// w negative. The size of w is not stored but follows from the unit length.
INSTANTIATE_TEST_SUITE_P(
    Words, PackedQuat48Table,
    testing::Values(Quat48Case{"identity", 32768, 32768, 16384, {0, 0, 0, 1}},
                    Quat48Case{"negative w", 32768, 32768, 16384 + 0x8000, {0, 0, 0, -1}},
                    // x = 0.5: w = sqrt(0.75)
                    Quat48Case{"x half", 49152, 32768, 16384, {0.5f, 0, 0, std::sqrt(0.75f)}},
                    Quat48Case{"y and z", 32768, 16384, 24576, {0, -0.5f, 0.5f, std::sqrt(0.5f)}},
                    // x² + y² + z² > 1: the radicand is clamped and w is 0, not NaN.
                    Quat48Case{"radicand below zero",
                               65535,
                               65535,
                               0x7FFF,
                               {32767.0f / 32768, 32767.0f / 32768, 16383.0f / 16384, 0}}),
    test::CaseName());

TEST(PackedQuat64, UnpacksAxesAndSign) {
  // The middle of a 21-bit axis, 2 to the power of 20, which unpacks to 0. x takes the lowest
  // bits, y starts at bit 21, z at bit 42, and bit 63 is the sign of w.
  constexpr uint64_t kZero = 1048576;
  const uint64_t identity = kZero | (kZero << 21) | (kZero << 42);
  EXPECT_EQ(UnpackQuat64(identity), (Quaternion{0, 0, 0, 1}));
  EXPECT_EQ(UnpackQuat64(identity | (1ull << 63)), (Quaternion{0, 0, 0, -1}));

  // x = 0.6, z = -0.8 (to the packing's precision): w near 0.
  const uint64_t x = kZero + 629146, z = kZero - 838861;
  const Quaternion q = UnpackQuat64(x | (kZero << 21) | (z << 42));
  EXPECT_NEAR(q.x, 0.6f, 1e-6f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_NEAR(q.z, -0.8f, 1e-6f);
  // 629146 / 1048576 is about 0.6 and 838861 / 1048576 about 0.8, so the squares add up to about
  // 1. Rounding can push the radicand just below zero, where an unclamped root would be NaN.
  EXPECT_FALSE(std::isnan(q.w));

  // All three axes at their largest: clamped to w = 0.
  const uint64_t big = 0x1FFFFF;
  const Quaternion over = UnpackQuat64(big | (big << 21) | (big << 42));
  EXPECT_EQ(over.w, 0.0f);
  EXPECT_NEAR(over.x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace kw
