// The bounds-checked reader: nothing outside the image is read, counts that the image cannot
// back are refused before any multiplication, and the message names what was out of range.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "decompiler/format/ByteReader.h"

namespace kw {
namespace {

using ::testing::HasSubstr;

// Each byte holds its own offset (modulo 256), so a value that was read tells where it came from.
std::vector<uint8_t> Bytes(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i);
  return b;
}

TEST(ByteReader, ReadsLittleEndianValuesInsideTheImage) {
  std::vector<uint8_t> image = Bytes(8);
  ByteReader r(image, "model file");
  // Bytes 4 to 7 are the last four of the image: a read that ends exactly at the end is still
  // inside.
  Result<uint32_t> v = r.Read<uint32_t>(4, "a field");
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*v, 0x07060504u);
  EXPECT_TRUE(r.Read<uint32_t>(0, "a field").ok());
}

TEST(ByteReader, RefusesReadsThatLeaveTheImage) {
  std::vector<uint8_t> image = Bytes(8);
  ByteReader r(image, "model file");
  // Position 5 would end at 9, one byte too far. At the largest int64_t, pos + 4 overflows, so the
  // check has to hold without relying on that sum.
  for (int64_t pos : {int64_t{5}, int64_t{8}, int64_t{-1}, std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min()}) {
    Result<uint32_t> v = r.Read<uint32_t>(pos, "the bone count");
    ASSERT_FALSE(v.ok()) << pos;
    EXPECT_THAT(v.error(), HasSubstr("model file: the bone count"));
    EXPECT_THAT(v.error(), HasSubstr("lies outside the file (8 bytes)"));
  }
}

struct ArrayCase {
  int64_t pos, count, stride;
  bool fits;
};

TEST(ByteReader, ChecksArraysWithoutOverflow) {
  std::vector<uint8_t> image = Bytes(100);
  ByteReader r(image, "strip file");
  // The limit is exact: 25 x 4 and 96 + 4 both end at 100 and fit, one more element or byte does
  // not. In the overflow case the product would wrap around to -4 and look harmless if it were
  // computed first.
  const ArrayCase cases[] = {
      {0, 25, 4, true},
      {0, 26, 4, false},
      {96, 1, 4, true},
      {97, 1, 4, false},
      {0, 0, 4, true},
      {1000, 0, 4, true},  // an empty table may point anywhere
      {0, -1, 4, false},
      {-4, 1, 4, false},
      {0, std::numeric_limits<int64_t>::max() / 2, 4, false},  // count x size would overflow
      {0, 1 << 30, 1 << 30, false},
  };
  for (const ArrayCase& c : cases)
    EXPECT_EQ(r.Array<uint32_t>(c.pos, c.count, "table", c.stride).ok(), c.fits)
        << c.pos << " " << c.count << " " << c.stride;
  // Records read with a stride above their size: the last one needs only its own 25 bytes.
  struct Group {
    uint8_t bytes[25];
  };
  // The third group starts at 66 and ends at 91, so 90 bytes are refused and 91 accepted. Asking
  // for 3 x 33 = 99 bytes would refuse a table that ends with its last record.
  std::vector<uint8_t> short_ = Bytes(33 + 33 + 24);
  EXPECT_FALSE(ByteReader(short_, "strip file").Array<Group>(0, 3, "groups", 33).ok());
  std::vector<uint8_t> exact = Bytes(33 + 33 + 25);
  EXPECT_TRUE(ByteReader(exact, "strip file").Array<Group>(0, 3, "groups", 33).ok());
}

TEST(ByteReader, NamesTheTableAndItsSizeWhenACountIsTooLarge) {
  std::vector<uint8_t> image = Bytes(64);
  // Without a stride argument the element size is used, here 4. From offset 8 only 56 bytes are
  // left, room for 14 elements.
  Result<RecordArray<uint32_t>> a =
      ByteReader(image, "model file").Array<uint32_t>(8, 1000, "bone table");
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error(),
            "model file: bone table (1000 x 4 bytes) at offset 8 lies outside the file (64 bytes)");
}

TEST(ByteReader, GivesElementsOfAnArrayAndRefusesIndicesOutsideIt) {
  std::vector<uint8_t> image = Bytes(16);
  Result<RecordArray<uint16_t>> a = ByteReader(image, "f").Array<uint16_t>(4, 3, "index table", 4);
  ASSERT_TRUE(a.ok());
  // Element 1 starts at 4 + 1 x 4 = 8 and takes bytes 8 and 9. The position counts from the start
  // of the image, not of the table.
  EXPECT_EQ((*a)[1].data, 0x0908);
  EXPECT_EQ((*a)[1].pos, 8);
  EXPECT_EQ((*a)[3].pos, -1);  // outside: a zeroed record, never a read
  EXPECT_EQ((*a)[-1].data, 0);
  // At reports a bad index as an error, while the brackets above hide it in a record that only its
  // position of -1 gives away.
  EXPECT_FALSE(a->At(3).ok());
  EXPECT_THAT(a->At(3).error(), HasSubstr("index table number 3 is outside the table of 3"));
  int seen = 0;
  for (Rec<uint16_t> e : *a) seen += e.pos >= 0;
  EXPECT_EQ(seen, 3);
}

TEST(ByteReader, ReadsNamesUpToTheirTerminatorOnly) {
  std::vector<uint8_t> image = {'a', 'b', 0, 'c', 'd'};
  ByteReader r(image, "model file");
  EXPECT_EQ(*r.ReadName(0, "bone name"), "ab");
  // Offset 2 is the terminator itself, which makes an empty name and no error. From offset 3 the
  // image ends before a zero byte comes, and that is refused.
  EXPECT_EQ(*r.ReadName(2, "bone name"), "");
  Result<std::string_view> open = r.ReadName(3, "bone name");
  ASSERT_FALSE(open.ok());
  EXPECT_THAT(open.error(), HasSubstr("not terminated"));
  EXPECT_FALSE(r.ReadName(5, "bone name").ok());
  EXPECT_FALSE(r.ReadName(-2, "bone name").ok());
}

// The cursor: reads that fit give the image's values; the first that does not is kept (later
// ones are zeroed too but do not replace it), and its message is the reader's own.
TEST(ByteCursor, KeepsTheFirstReadThatDoesNotFit) {
  std::vector<uint8_t> image = Bytes(8);
  ByteReader r(image, "model file");
  ByteCursor c(r);
  EXPECT_EQ(c.Read<uint16_t>(6), 0x0706u);
  EXPECT_TRUE(c.ok());
  uint32_t v = 0xFFFFFFFFu;
  EXPECT_FALSE(c.ReadInto(5, v));
  EXPECT_EQ(v, 0u);
  EXPECT_FALSE(c.ok());
  EXPECT_EQ(c.Read<uint32_t>(-4), 0u);
  EXPECT_EQ(c.Read<uint8_t>(std::numeric_limits<int64_t>::max()), 0u);
  EXPECT_EQ(c.Read<uint16_t>(0), 0x0100u);  // a read that fits still reads after a fault
  EXPECT_FALSE(c.ok());
  EXPECT_EQ(c.Error("a bone record"), r.OutOfRange("a bone record", 5, 1, 4));
}

TEST(ByteCursor, CopiesRunsThatFitAndNothingOfOthers) {
  std::vector<uint8_t> image = Bytes(16);
  ByteReader r(image, "vertex file");
  struct Case {
    int64_t pos, count, size;
    bool fits;
  };
  for (const Case& k :
       {Case{0, 4, 4, true}, Case{12, 2, 2, true}, Case{12, 3, 2, false}, Case{-1, 1, 1, false},
        Case{4, std::numeric_limits<int64_t>::max(), 4, false}}) {
    ByteCursor c(r);
    std::vector<uint8_t> out(32, 0xAA);
    EXPECT_EQ(c.CopyOut(k.pos, k.count, k.size, out.data()), k.fits) << k.pos << " " << k.count;
    EXPECT_EQ(c.ok(), k.fits);
    if (k.fits) {
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + k.count * k.size, image.begin() + k.pos));
      EXPECT_EQ(out[size_t(k.count * k.size)], 0xAA);
    } else {
      EXPECT_EQ(out, std::vector<uint8_t>(32, 0xAA));
      EXPECT_EQ(c.Error("vertices"), r.OutOfRange("vertices", k.pos, k.count, k.size));
    }
  }
}

}  // namespace
}  // namespace kw
