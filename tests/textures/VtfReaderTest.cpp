// The VTF reader on files made byte by byte: the header of every version, where each image of
// each mip level, frame, face and slice lies, the resources, and damaged files refused with an
// error (never a read past the file).
#include <gtest/gtest.h>

#include "VtfBytes.h"
#include "textures/VtfFlags.h"
#include "textures/VtfReader.h"

namespace kw::vtf {
namespace {

using test::MakeVtf;
using test::VtfFileParts;

// Images of RGBA8888 filled with one byte each that names the image: mip * 64 + frame * 8 + face
// (+ the slice for volumes), in the file's order (smallest mip first).
std::vector<uint8_t> TaggedImages(const VtfFileParts& s, uint32_t faces) {
  std::vector<uint8_t> images;
  for (int mip = s.mips - 1; mip >= 0; --mip) {
    uint32_t w = std::max(1, s.width >> mip), h = std::max(1, s.height >> mip);
    uint32_t d = std::max(1, s.depth >> mip);
    for (uint32_t frame = 0; frame < s.frames; ++frame)
      for (uint32_t face = 0; face < faces; ++face)
        for (uint32_t z = 0; z < d; ++z)
          images.insert(images.end(), size_t{w} * h * 4,
                        static_cast<uint8_t>(mip * 64 + frame * 8 + face + z * 16));
  }
  return images;
}

struct LayoutCase {
  const char* name;
  uint32_t minor;
  uint32_t flags;
  uint16_t startFrame;
  uint16_t depth;
  uint32_t facesStored;  // what the file holds
  uint32_t facesRead;    // what the reader must find
};

class VtfLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(VtfLayout, EveryImageIsFoundWhereTheFileKeepsIt) {
  const LayoutCase& c = GetParam();
  VtfFileParts s;
  s.minor = c.minor;
  s.width = 8;
  s.height = 4;
  s.depth = c.depth;
  s.flags = c.flags;
  s.frames = 2;
  s.startFrame = c.startFrame;
  s.mips = 4;
  s.lowFormat = 13;  // DXT1 4x4: one block
  s.lowWidth = 4;
  s.lowHeight = 4;
  s.lowRes = {1, 2, 3, 4, 5, 6, 7, 8};
  s.images = TaggedImages(s, c.facesStored);
  Result<VtfTexture> read = ReadVtf(MakeVtf(s));
  ASSERT_TRUE(read.ok()) << read.error();
  const VtfInfo& info = read->info;
  EXPECT_EQ(info.versionMinor, c.minor);
  EXPECT_EQ(info.width, 8u);
  EXPECT_EQ(info.height, 4u);
  EXPECT_EQ(info.depth, c.depth);
  EXPECT_EQ(info.frames, 2u);
  EXPECT_EQ(info.startFrame, c.startFrame);
  EXPECT_EQ(info.mipCount, 4u);
  EXPECT_EQ(info.faces, c.facesRead);
  EXPECT_EQ(info.flags, c.flags);
  EXPECT_FLOAT_EQ(info.reflectivity[1], 0.5f);
  EXPECT_EQ(info.lowResFormat, ImageFormat::DXT1);
  std::span<const uint8_t> low = LowResData(*read);
  ASSERT_EQ(low.size(), 8u);
  EXPECT_EQ(low[7], 8);
  for (uint32_t mip = 0; mip < 4; ++mip)
    for (uint32_t frame = 0; frame < 2; ++frame)
      for (uint32_t face = 0; face < c.facesRead; ++face)
        for (uint32_t z = 0; z < MipDepth(info, mip); ++z) {
          std::span<const uint8_t> image = ImageData(*read, {mip, frame, face, z});
          size_t pixels = size_t{MipWidth(info, mip)} * MipHeight(info, mip);
          ASSERT_EQ(image.size(), pixels * 4) << mip << " " << frame << " " << face;
          EXPECT_EQ(image.front(), mip * 64 + frame * 8 + face + z * 16);
          EXPECT_EQ(image.back(), image.front());
        }
  EXPECT_TRUE(ImageData(*read, {4, 0, 0, 0}).empty());
  EXPECT_TRUE(ImageData(*read, {0, 2, 0, 0}).empty());
  EXPECT_TRUE(ImageData(*read, {0, 0, c.facesRead, 0}).empty());
}

constexpr uint32_t kEnv = flags::kEnvMap;

INSTANTIATE_TEST_SUITE_P(
    Versions, VtfLayout,
    ::testing::Values(LayoutCase{"v70", 0, 0, 0, 1, 1, 1}, LayoutCase{"v71", 1, 0, 0, 1, 1, 1},
                      LayoutCase{"v72", 2, flags::kClampS, 0, 1, 1, 1},
                      LayoutCase{"v72volume", 2, 0, 0, 4, 1, 1},
                      LayoutCase{"v73", 3, flags::kNoMip, 0, 1, 1, 1},
                      LayoutCase{"v74", 4, 0, 0, 1, 1, 1}, LayoutCase{"v75", 5, 0, 0, 1, 1, 1},
                      LayoutCase{"v72cubeSphere", 2, kEnv, 0, 1, 7, 7},
                      LayoutCase{"v74cubeSphere", 4, kEnv, 0, 1, 7, 7},
                      LayoutCase{"v74cubeNoSphereFrame", 4, kEnv, 0xFFFF, 1, 6, 6},
                      LayoutCase{"v74cubeSixBySize", 4, kEnv, 0, 1, 6, 6},
                      LayoutCase{"v75cube", 5, kEnv, 0, 1, 6, 6}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(VtfResources, KnownOnesAreReadAndOthersKept) {
  VtfFileParts s;
  s.minor = 5;
  s.images = std::vector<uint8_t>(4 * 4 * 4, 7);
  s.extra = {{0x435243, 2, 0xDEADBEEF, {}},                          // CRC
             {0x444F4C, 2, 0x0302, {}},                              // LOD: u 2, v 3
             {0x44564B, 0, 0, {'"', 'k', '"', ' ', '"', 'v', '"'}},  // KVD
             {0x585858, 2, 42, {}}};                                 // an unknown "XXX"
  Result<VtfTexture> read = ReadVtf(MakeVtf(s));
  ASSERT_TRUE(read.ok()) << read.error();
  const VtfInfo& info = read->info;
  EXPECT_EQ(info.crc, 0xDEADBEEFu);
  ASSERT_TRUE(info.lodClamp);
  EXPECT_EQ((*info.lodClamp)[0], 2);
  EXPECT_EQ((*info.lodClamp)[1], 3);
  EXPECT_EQ(info.keyValues, "\"k\" \"v\"");
  ASSERT_EQ(info.resources.size(), 5u);
  EXPECT_EQ(info.resources[4].tag, 0x585858u);
  EXPECT_EQ(info.resources[4].value, 42u);
  EXPECT_EQ(ImageData(*read, {}).front(), 7);
}

// Every prefix of good files is refused with an error, never read past its end.
TEST(VtfDamaged, EveryCutFileIsRefused) {
  for (uint32_t minor : {0u, 2u, 4u}) {
    VtfFileParts s;
    s.minor = minor;
    s.mips = 3;
    s.lowFormat = 0;
    s.lowWidth = 1;
    s.lowHeight = 1;
    s.lowRes = {9, 9, 9, 9};
    s.images = std::vector<uint8_t>((16 + 4 + 1) * 4, 5);
    std::vector<uint8_t> whole = MakeVtf(s);
    ASSERT_TRUE(ReadVtf(whole).ok()) << minor;
    for (size_t size = 0; size < whole.size(); ++size) {
      Result<VtfTexture> cut =
          ReadVtf(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size)));
      EXPECT_FALSE(cut.ok()) << "7." << minor << " cut at " << size;
      if (!cut.ok()) {
        EXPECT_FALSE(cut.error().empty());
      }
    }
  }
}

struct DamageCase {
  const char* name;
  size_t offset;  // where the bad value goes
  std::vector<uint8_t> value;
  ErrorKind kind;
};

class VtfDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(VtfDamage, IsRefusedWithTheReason) {
  const DamageCase& c = GetParam();
  VtfFileParts s;
  s.minor = 4;
  s.mips = 3;
  s.images = std::vector<uint8_t>((16 + 4 + 1) * 4, 5);
  std::vector<uint8_t> bytes = MakeVtf(s);
  std::copy(c.value.begin(), c.value.end(), bytes.begin() + static_cast<long>(c.offset));
  Result<VtfTexture> read = ReadVtf(bytes);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.kind(), c.kind) << read.error();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, VtfDamage,
    ::testing::Values(DamageCase{"signature", 0, {'V', 'T', 'X'}, ErrorKind::Damaged},
                      DamageCase{"major", 4, {8}, ErrorKind::Refused},
                      DamageCase{"minor", 8, {6}, ErrorKind::Refused},
                      DamageCase{"widthZero", 16, {0, 0}, ErrorKind::Damaged},
                      DamageCase{"hugeSides", 16, {0xFF, 0xFF, 0xFF, 0xFF}, ErrorKind::Damaged},
                      DamageCase{"framesZero", 24, {0, 0}, ErrorKind::Damaged},
                      DamageCase{"manyFrames", 24, {0xFF, 0xFF}, ErrorKind::Damaged},
                      DamageCase{"format", 52, {99}, ErrorKind::Damaged},
                      DamageCase{"mips", 56, {4}, ErrorKind::Damaged},
                      DamageCase{"lowFormat", 57, {77, 0, 0, 0}, ErrorKind::Damaged},
                      DamageCase{"depth", 63, {0xFF, 0x7F}, ErrorKind::Damaged},
                      DamageCase{"resourceCount", 68, {0xFF, 0xFF, 0xFF, 0x7F}, ErrorKind::Damaged},
                      DamageCase{"imageOffset", 84, {0xFF, 0xFF, 0xFF, 0xFF}, ErrorKind::Damaged},
                      DamageCase{"noImageEntry", 80, {0x31}, ErrorKind::Damaged}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(VtfFlagNames, NamesTheSetBits) {
  std::vector<std::string> names = FlagNames(flags::kClampS | flags::kEnvMap | 0x00100000);
  EXPECT_EQ(names, (std::vector<std::string>{"CLAMPS", "ENVMAP", "0x00100000"}));
  EXPECT_EQ(FlagFromName("nomip"), flags::kNoMip);
  EXPECT_EQ(FlagFromName("nothing"), 0u);
}

}  // namespace
}  // namespace kw::vtf
