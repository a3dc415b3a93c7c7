// The writer: one small texture per format written and read back by the reader to the source
// pixels (exact for the 8-bit formats, within the format's steps for the packed ones, by PSNR
// for the block formats); the header facts, the layout of every version, the mip chain's
// filters, the low-res image, the reflectivity and the CRC.
#include <gtest/gtest.h>

#include <cmath>

#include "textures/Crc32.h"
#include "textures/DxtCodec.h"
#include "textures/MipChain.h"
#include "textures/PixelDecode.h"
#include "textures/PixelEncode.h"
#include "textures/VtfReader.h"
#include "textures/VtfWriter.h"

namespace kw::vtf {
namespace {

using F = ImageFormat;

// Smooth gradients with a varying alpha: what block formats are made for.
RgbaImage Gradient(uint32_t width, uint32_t height, bool alpha) {
  RgbaImage image{width, height, {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      image.pixels.push_back(static_cast<uint8_t>(x * 255 / (width - 1)));
      image.pixels.push_back(static_cast<uint8_t>(y * 255 / (height - 1)));
      image.pixels.push_back(static_cast<uint8_t>(128 + (x + y) % 64));
      image.pixels.push_back(static_cast<uint8_t>(alpha ? 255 - y * 255 / (height - 1) : 255));
    }
  return image;
}

double Psnr(const RgbaImage& a, const RgbaImage& b, int channels) {
  double squares = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (static_cast<int>(i % 4) >= channels) continue;
    double d = a.pixels[i] - b.pixels[i];
    squares += d * d;
    ++n;
  }
  if (squares == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(n)));
}

struct FormatCase {
  F format;
  int channels;      // channels the format keeps (compared)
  int tolerance;     // most levels a kept channel may be off, for pixel formats
  double leastPsnr;  // for block formats
};

class WrittenFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WrittenFormat, ReadsBackToTheSource) {
  const FormatCase& c = GetParam();
  const FormatInfo* info = FindFormat(c.format);
  RgbaImage source = Gradient(16, 8, info->hasAlpha);
  VtfWriteSettings settings;
  settings.format = c.format;
  Result<std::vector<uint8_t>> written = WriteVtf({source}, settings);
  ASSERT_TRUE(written.ok()) << written.error();
  Result<VtfTexture> read = ReadVtf(*written);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->info.format, c.format);
  EXPECT_EQ(read->info.mipCount, 5u);
  Result<RgbaImage> top = DecodeImage(*read, {});
  ASSERT_TRUE(top.ok()) << top.error();
  if (IsBlockFormat(c.format)) {
    EXPECT_GE(Psnr(source, *top, c.channels), c.leastPsnr) << info->name;
    return;
  }
  int worst = 0;
  for (size_t i = 0; i < source.pixels.size(); ++i) {
    if (static_cast<int>(i % 4) >= c.channels) continue;
    worst = std::max(worst, std::abs(source.pixels[i] - top->pixels[i]));
  }
  EXPECT_LE(worst, c.tolerance) << info->name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WrittenFormat,
    ::testing::Values(FormatCase{F::RGBA8888, 4, 0, 0}, FormatCase{F::ABGR8888, 4, 0, 0},
                      FormatCase{F::ARGB8888, 4, 0, 0}, FormatCase{F::BGRA8888, 4, 0, 0},
                      FormatCase{F::BGRX8888, 3, 0, 0}, FormatCase{F::RGB888, 3, 0, 0},
                      FormatCase{F::BGR888, 3, 0, 0}, FormatCase{F::RGB888_BLUESCREEN, 3, 0, 0},
                      FormatCase{F::BGR888_BLUESCREEN, 3, 0, 0}, FormatCase{F::RGB565, 3, 4, 0},
                      FormatCase{F::BGR565, 3, 4, 0}, FormatCase{F::BGRA4444, 4, 15, 0},
                      FormatCase{F::BGRA5551, 3, 4, 0}, FormatCase{F::BGRX5551, 3, 4, 0},
                      FormatCase{F::UV88, 2, 0, 0}, FormatCase{F::UVWQ8888, 4, 0, 0},
                      FormatCase{F::UVLX8888, 4, 0, 0}, FormatCase{F::A8, 0, 0, 0},
                      FormatCase{F::RGBA16161616, 4, 0, 0}, FormatCase{F::RGBA16161616F, 4, 0, 0},
                      FormatCase{F::RGBA32323232F, 4, 0, 0}, FormatCase{F::RGB323232F, 3, 0, 0},
                      FormatCase{F::DXT1, 3, 0, 25}, FormatCase{F::DXT3, 4, 0, 25},
                      FormatCase{F::DXT5, 4, 0, 25}, FormatCase{F::ATI1N, 1, 0, 35},
                      FormatCase{F::ATI2N, 2, 0, 35}),
    [](const auto& tested) { return std::string(FormatName(tested.param.format)); });

TEST(WrittenFormat, OneChannelFormatsKeepTheirChannel) {
  RgbaImage grey{2, 1, {100, 100, 100, 30, 7, 7, 7, 200}};
  for (F format : {F::I8, F::IA88, F::A8}) {
    Result<std::vector<uint8_t>> bytes = EncodePixels(grey, format);
    ASSERT_TRUE(bytes.ok());
    Result<RgbaImage> back = DecodeRgba8(*bytes, format, 2, 1);
    ASSERT_TRUE(back.ok());
    if (format != F::A8) {
      EXPECT_EQ(back->pixels[4], 7) << FormatName(format);
    }
    if (format != F::I8) {
      EXPECT_EQ(back->pixels[7], 200) << FormatName(format);
    }
  }
}

TEST(WrittenHeader, HoldsTheSettingsAndTheLayoutOfEachVersion) {
  RgbaImage frame = Gradient(64, 32, false);
  for (uint32_t minor = 0; minor <= 5; ++minor) {
    VtfWriteSettings settings;
    settings.versionMinor = minor;
    settings.format = F::BGR888;
    settings.flags = 0x0104;
    settings.bumpScale = 2.5f;
    settings.startFrame = 1;
    settings.crc = 0x12345678;
    Result<std::vector<uint8_t>> written = WriteVtf({frame, frame}, settings);
    ASSERT_TRUE(written.ok()) << written.error();
    Result<VtfTexture> read = ReadVtf(*written);
    ASSERT_TRUE(read.ok()) << minor << ": " << read.error();
    const VtfInfo& info = read->info;
    EXPECT_EQ(info.versionMinor, minor);
    EXPECT_EQ(info.flags, 0x0104u);
    EXPECT_EQ(info.frames, 2u);
    EXPECT_EQ(info.startFrame, 1u);
    EXPECT_EQ(info.bumpScale, 2.5f);
    EXPECT_EQ(info.mipCount, 7u);
    EXPECT_EQ(info.lowResFormat, F::DXT1);
    EXPECT_EQ(info.lowResWidth, 16u);
    EXPECT_EQ(info.lowResHeight, 8u);
    EXPECT_EQ(info.crc.has_value(), minor >= 3) << minor;
    if (minor == 4) {
      EXPECT_EQ(info.headerSize, 104u) << "three directory entries, as vtex writes them";
      ASSERT_EQ(info.resources.size(), 3u);
      EXPECT_EQ(info.resources[0].tag, kLowResTag);
      EXPECT_EQ(info.resources[1].tag, kImageTag);
      EXPECT_EQ(info.resources[2].tag, kCrcTag);
    }
    // The smallest level comes first; the second frame of the top level is the file's end.
    std::span<const uint8_t> first = ImageData(*read, {6, 0, 0, 0});
    EXPECT_EQ(first.data(), read->bytes.data() + read->imageOffset);
    std::span<const uint8_t> last = ImageData(*read, {0, 1, 0, 0});
    EXPECT_EQ(last.data() + last.size(), read->bytes.data() + read->bytes.size());
    Result<RgbaImage> low = DecodeLowRes(*read);
    ASSERT_TRUE(low.ok()) << low.error();
    EXPECT_EQ(low->width, 16u);
  }
}

TEST(WrittenHeader, RefusesWhatATextureCannotHold) {
  VtfWriteSettings settings;
  EXPECT_FALSE(WriteVtf({}, settings).ok());
  EXPECT_FALSE(WriteVtf({Gradient(4, 4, false), Gradient(8, 4, false)}, settings).ok());
  settings.versionMinor = 6;
  EXPECT_FALSE(WriteVtf({Gradient(4, 4, false)}, settings).ok());
}

TEST(LowRes, IsTheLevelWhoseLargerSideIsAtMostSixteen) {
  struct Case {
    uint32_t w, h, lw, lh;
  };
  for (Case c : {Case{64, 32, 16, 8}, Case{4, 64, 1, 16}, Case{8, 4, 8, 4}, Case{16, 16, 16, 16},
                 Case{1024, 1024, 16, 16}, Case{2048, 8, 16, 1}}) {
    std::array<uint32_t, 2> size = LowResSize(c.w, c.h);
    EXPECT_EQ(size[0], c.lw) << c.w << "x" << c.h;
    EXPECT_EQ(size[1], c.lh) << c.w << "x" << c.h;
  }
}

TEST(MipFilter, AveragesColourInLinearLightAlphaAsItIs) {
  RgbaImage checker{2, 2, {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0}};
  std::vector<RgbaImage> colour = MipChain(checker, 5, MipKind::Colour);
  ASSERT_EQ(colour.size(), 2u);
  EXPECT_EQ(colour[1].pixels, (std::vector<uint8_t>{186, 186, 186, 128}))
      << "half the light of white is 186 at gamma 2.2, not 128";
  std::vector<RgbaImage> linear = MipChain(checker, 2, MipKind::Linear);
  EXPECT_EQ(linear[1].pixels[0], 128);
  // Two normals 90 degrees apart average to the unit vector between them.
  RgbaImage normals{2, 1, {255, 128, 128, 255, 128, 128, 255, 255}};
  std::vector<RgbaImage> normal = MipChain(normals, 2, MipKind::Normal);
  EXPECT_NEAR(normal[1].pixels[0], 218, 1);  // x = 0.707
  EXPECT_NEAR(normal[1].pixels[2], 218, 1);  // z = 0.707
  EXPECT_EQ(FullMipCount(64, 32), 7u);
  EXPECT_EQ(FullMipCount(1, 1), 1u);
  EXPECT_EQ(MipChain(Gradient(8, 2, false), 9, MipKind::Colour).back().width, 1u);
}

TEST(Reflectivity, IsTheMeanOfTheLinearColourOverEveryFrame) {
  RgbaImage red{1, 1, {200, 0, 255, 255}};
  RgbaImage dark{1, 1, {0, 0, 255, 255}};
  std::array<float, 3> r = Reflectivity({red, dark});
  EXPECT_NEAR(r[0], std::pow(200.0 / 255.0, 2.2) / 2, 1e-6);
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_NEAR(r[2], 1.0f, 1e-6);
}

TEST(Checksums, AreZlibsCrc32) {
  const std::string text = "123456789";
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_EQ(Crc32(bytes), 0xCBF43926u);
  EXPECT_EQ(Crc32(bytes.subspan(4), Crc32(bytes.first(4))), 0xCBF43926u) << "continued";
}

TEST(Halves, RoundTripAndRound) {
  for (float v : {0.0f, 1.0f, -2.0f, 0.5f, 65504.0f, 0.000061035156f, 5.9604645e-08f}) {
    EXPECT_EQ(HalfToFloat(FloatToHalf(v)), v) << v;
  }
  EXPECT_EQ(FloatToHalf(1.0f / 3.0f), 0x3555);
  EXPECT_EQ(FloatToHalf(1e9f), 0x7C00);
  EXPECT_EQ(FloatToHalf(2049.0f), 0x6800) << "a tie rounds to the even mantissa (2048)";
}

}  // namespace
}  // namespace kw::vtf
