// The pixel formats: a pixel (or a 4x4 block) of each, stored as the format keeps it, and the
// RGBA it must decode to; the half floats and the tone mapping of HDR data.
#include <gtest/gtest.h>

#include <cmath>

#include "textures/DxtCodec.h"
#include "textures/PixelDecode.h"

namespace kw::vtf {
namespace {

using F = ImageFormat;
using Bytes = std::vector<uint8_t>;
using Rgba = std::array<uint8_t, 4>;

struct PixelCase {
  const char* name;
  F format;
  Bytes stored;
  Rgba expected;
};

class OnePixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(OnePixel, DecodesToItsColour) {
  const PixelCase& c = GetParam();
  Result<RgbaImage> image = DecodeRgba8(c.stored, c.format, 1, 1);
  ASSERT_TRUE(image.ok()) << image.error();
  // Decoders may round an interpolated level either way: one level off is the same colour.
  int tolerance = IsBlockFormat(c.format) ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(std::abs(image->pixels[i] - c.expected[i]), tolerance)
        << "channel " << i << ": " << int{image->pixels[i]} << " for " << int{c.expected[i]};
  }
}

// Stored values 10, 20, 30, 40 in the order the name gives; 16-bit words little-endian.
INSTANTIATE_TEST_SUITE_P(
    Formats, OnePixel,
    ::testing::Values(
        PixelCase{"RGBA8888", F::RGBA8888, {10, 20, 30, 40}, {10, 20, 30, 40}},
        PixelCase{"ABGR8888", F::ABGR8888, {40, 30, 20, 10}, {10, 20, 30, 40}},
        PixelCase{"ARGB8888", F::ARGB8888, {40, 10, 20, 30}, {10, 20, 30, 40}},
        PixelCase{"BGRA8888", F::BGRA8888, {30, 20, 10, 40}, {10, 20, 30, 40}},
        PixelCase{"BGRX8888", F::BGRX8888, {30, 20, 10, 40}, {10, 20, 30, 255}},
        PixelCase{"RGB888", F::RGB888, {10, 20, 30}, {10, 20, 30, 255}},
        PixelCase{"BGR888", F::BGR888, {30, 20, 10}, {10, 20, 30, 255}},
        PixelCase{"RGB888BlueScreenKept", F::RGB888_BLUESCREEN, {0, 0, 254}, {0, 0, 254, 255}},
        PixelCase{"RGB888BlueScreen", F::RGB888_BLUESCREEN, {0, 0, 255}, {0, 0, 0, 0}},
        PixelCase{"BGR888BlueScreen", F::BGR888_BLUESCREEN, {255, 0, 0}, {0, 0, 0, 0}},
        // 565: red 31, green 0, blue 0 in the high bits for BGR565, the low ones for RGB565.
        PixelCase{"BGR565", F::BGR565, {0x00, 0xF8}, {255, 0, 0, 255}},
        PixelCase{"RGB565", F::RGB565, {0x1F, 0x00}, {255, 0, 0, 255}},
        PixelCase{"BGR565Green", F::BGR565, {0xE0, 0x07}, {0, 255, 0, 255}},
        PixelCase{"BGRA4444", F::BGRA4444, {0x21, 0x43}, {48, 32, 16, 64}},
        // 5 bits repeat their high bits: 28 reads 231 (not 230, the nearest).
        PixelCase{"BGR565Widened", F::BGR565, {0x1C, 0x00}, {0, 0, 231, 255}},
        PixelCase{"BGRA5551", F::BGRA5551, {0x1F, 0x80}, {0, 0, 255, 255}},
        PixelCase{"BGRA5551Clear", F::BGRA5551, {0x00, 0x7C}, {255, 0, 0, 0}},
        PixelCase{"BGRX5551", F::BGRX5551, {0x00, 0x7C}, {255, 0, 0, 255}},
        PixelCase{"I8", F::I8, {77}, {77, 77, 77, 255}},
        PixelCase{"P8", F::P8, {77}, {77, 77, 77, 255}},
        PixelCase{"IA88", F::IA88, {77, 9}, {77, 77, 77, 9}},
        PixelCase{"A8", F::A8, {9}, {9, 9, 9, 9}},
        PixelCase{"UV88", F::UV88, {10, 20}, {10, 20, 0, 255}},
        PixelCase{"UVWQ8888", F::UVWQ8888, {10, 20, 30, 40}, {10, 20, 30, 40}},
        PixelCase{"UVLX8888", F::UVLX8888, {10, 20, 30, 40}, {10, 20, 30, 40}},
        // Colour 0x0800 (half of 1.0 at 0x1000), 0x2000 (clamped), 0; alpha 0x8000
        PixelCase{"RGBA16161616",
                  F::RGBA16161616,
                  {0x00, 0x08, 0x00, 0x20, 0, 0, 0x00, 0x80},
                  {128, 255, 0, 128}},
        // 1.0, 0.5 (tone-mapped to sRGB), 0, alpha 1.0
        PixelCase{"RGBA16161616F",
                  F::RGBA16161616F,
                  {0x00, 0x3C, 0x00, 0x38, 0, 0, 0x00, 0x3C},
                  {255, 188, 0, 255}},
        // DXT1, end points red (0xF800) and blue (0x001F), every pixel index 0, 1, 2 or 3. The
        // engine widens 5 bits by a shift: 31 reads 248, as vtf2tga writes it.
        PixelCase{"DXT1First", F::DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, {248, 0, 0, 255}},
        PixelCase{"DXT1Second",
                  F::DXT1,
                  {0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55},
                  {0, 0, 248, 255}},
        PixelCase{"DXT1Third",
                  F::DXT1,
                  {0x00, 0xF8, 0x1F, 0x00, 0xAA, 0xAA, 0xAA, 0xAA},
                  {165, 0, 83, 255}},
        PixelCase{"DXT1Green", F::DXT1, {0xE0, 0x07, 0x00, 0x00, 0, 0, 0, 0}, {0, 252, 0, 255}},
        // c0 <= c1: three colours and a transparent black.
        PixelCase{"DXT1OneBitAlpha",
                  F::DXT1_ONEBITALPHA,
                  {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF},
                  {0, 0, 0, 0}},
        PixelCase{"DXT1Half",
                  F::DXT1,
                  {0x1F, 0x00, 0x00, 0xF8, 0xAA, 0xAA, 0xAA, 0xAA},
                  {124, 0, 124, 255}},
        // DXT3: explicit alpha nibble 0x8 (136), colour as DXT1First.
        PixelCase{
            "DXT3",
            F::DXT3,
            {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
            {248, 0, 0, 136}},
        // DXT5's colour block has the three-colour mode too (c0 <= c1, index 3 black), as the
        // engine decodes it.
        PixelCase{"DXT5ThreeColour",
                  F::DXT5,
                  {255, 255, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF},
                  {0, 0, 0, 255}},
        // DXT5: alpha end points 200 and 100, every index 0 (200).
        PixelCase{"DXT5",
                  F::DXT5,
                  {200, 100, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
                  {248, 0, 0, 200}},
        // DXT5 index 1 everywhere (the second end point, 100).
        PixelCase{
            "DXT5Second",
            F::DXT5,
            {200, 100, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
            {248, 0, 0, 100}},
        PixelCase{"ATI1N", F::ATI1N, {90, 10, 0, 0, 0, 0, 0, 0}, {90, 90, 90, 255}},
        PixelCase{"ATI2N",
                  F::ATI2N,
                  {90, 10, 0, 0, 0, 0, 0, 0, 30, 10, 0, 0, 0, 0, 0, 0},
                  {90, 30, 0, 255}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(BlockFormats, PartBlocksKeepTheImageSize) {
  // A 2x1 DXT1 image is one block; the decoder writes 2 pixels and no more.
  Bytes block = {0x00, 0xF8, 0x1F, 0x00, 0x04, 0, 0, 0};  // pixel (1,0) has index 1
  Result<RgbaImage> image = DecodeRgba8(block, F::DXT1, 2, 1);
  ASSERT_TRUE(image.ok()) << image.error();
  ASSERT_EQ(image->pixels.size(), 8u);
  EXPECT_EQ(image->pixels[0], 248);
  EXPECT_EQ(image->pixels[6], 248);  // blue of the second pixel
}

TEST(ShortData, IsRefused) {
  struct Case {
    F format;
    uint32_t w, h;
    size_t bytes;
  };
  for (Case c : {Case{F::RGBA8888, 2, 2, 15}, Case{F::DXT1, 5, 4, 8}, Case{F::DXT5, 4, 4, 15},
                 Case{F::RGBA16161616F, 1, 1, 7}, Case{F::BGR888, 3, 1, 8}}) {
    Result<RgbaImage> image = DecodeRgba8(Bytes(c.bytes, 0), c.format, c.w, c.h);
    EXPECT_FALSE(image.ok()) << FormatName(c.format);
    if (!image.ok()) {
      EXPECT_EQ(image.kind(), ErrorKind::Damaged);
    }
  }
}

TEST(HalfFloats, HaveTheirValues) {
  struct Case {
    uint16_t half;
    float value;
  };
  for (Case c :
       {Case{0x3C00, 1.0f}, Case{0xC000, -2.0f}, Case{0x7BFF, 65504.0f},
        Case{0x0001, std::ldexp(1.0f, -24)}, Case{0x3555, 0.333251953125f}, Case{0x0000, 0.0f}}) {
    EXPECT_EQ(HalfToFloat(c.half), c.value) << std::hex << c.half;
  }
  EXPECT_TRUE(std::isinf(HalfToFloat(0x7C00)));
  EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
}

TEST(WideFormats, KeepWhatTheyHold) {
  Bytes half = {0x00, 0x44, 0x00, 0x38, 0x00, 0xC0, 0x00, 0x3C};  // 4, 0.5, -2, 1
  Result<WideImage> wide = DecodeWide(half, F::RGBA16161616F, 1, 1);
  ASSERT_TRUE(wide.ok()) << wide.error();
  EXPECT_EQ(wide->kind, SampleKind::Float);
  EXPECT_EQ(wide->real, (std::vector<float>{4.0f, 0.5f, -2.0f, 1.0f}));
  Bytes unorm = {0x34, 0x12, 0xFF, 0xFF, 0, 0, 1, 0};
  Result<WideImage> sixteen = DecodeWide(unorm, F::RGBA16161616, 1, 1);
  ASSERT_TRUE(sixteen.ok()) << sixteen.error();
  EXPECT_EQ(sixteen->unorm, (std::vector<uint16_t>{0x1234, 0xFFFF, 0, 1}));
  EXPECT_FALSE(DecodeWide(Bytes{1, 2, 3, 4}, F::RGBA8888, 1, 1).ok());
}

TEST(ToneMapping, IsSrgbOfTheClampedValue) {
  EXPECT_EQ(ToneMap(-1.0f), 0);
  EXPECT_EQ(ToneMap(NAN), 0);
  EXPECT_EQ(ToneMap(0.0f), 0);
  EXPECT_EQ(ToneMap(0.2159f), 128);
  EXPECT_EQ(ToneMap(0.2140f), 127);
  EXPECT_EQ(ToneMap(1.0f), 255);
  EXPECT_EQ(ToneMap(50.0f), 255);
}

}  // namespace
}  // namespace kw::vtf
