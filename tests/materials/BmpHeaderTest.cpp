// BMPs with the V4 (108-byte) and V5 (124-byte) headers, as ImageMagick writes them: FreeImage
// refused them ("Invalid file format"); they convert with every pixel and their alpha.
#include <gtest/gtest.h>

#include <string>

#include "materials/ImageConversion.h"
#include "materials/ImageFiles.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

void Le(std::string& s, unsigned v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) s += static_cast<char>(v & 0xFF);
}

// A 4 x 2 BMP with the long header of headerSize bytes; pixel (x, y) from the top has red 40 * x,
// green 100 * y, blue 7, alpha 200 (32-bit, with the usual masks as bit fields) or none (24-bit).
std::string LongHeaderBmp(unsigned headerSize, unsigned bits) {
  const unsigned width = 4, height = 2, stride = (width * bits / 8 + 3) / 4 * 4;
  std::string pixels;
  for (unsigned row = 0; row < height; ++row) {  // bottom row first
    const unsigned y = height - 1 - row;
    std::string line;
    for (unsigned x = 0; x < width; ++x) {
      line += static_cast<char>(7);
      line += static_cast<char>(100 * y);
      line += static_cast<char>(40 * x);
      if (bits == 32) line += static_cast<char>(200);
    }
    line.resize(stride, '\0');
    pixels += line;
  }
  std::string info;
  Le(info, headerSize, 4);
  Le(info, width, 4);
  Le(info, height, 4);
  Le(info, 1, 2);
  Le(info, bits, 2);
  Le(info, bits == 32 ? 3 : 0, 4);  // bit fields for 32 bits, as ImageMagick writes them
  for (unsigned v : {static_cast<unsigned>(pixels.size()), 2835u, 2835u, 0u, 0u}) Le(info, v, 4);
  for (unsigned mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Le(info, mask, 4);
  Le(info, 0x73524742, 4);  // "sRGB"
  info.resize(headerSize, '\0');
  std::string file = "BM";
  const unsigned offset = 14 + headerSize;
  Le(file, offset + static_cast<unsigned>(pixels.size()), 4);
  Le(file, 0, 4);
  Le(file, offset, 4);
  return file + info + pixels;
}

TEST(LongHeaderBmp, ConvertsWithEveryPixel) {
  const struct {
    unsigned headerSize, bits;
  } cases[] = {{124, 24}, {124, 32}, {108, 24}, {108, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.headerSize) + " bytes, " + std::to_string(c.bits) + " bits");
    test::TempDir dir;
    const std::string bmp = dir.Write("v5.bmp", LongHeaderBmp(c.headerSize, c.bits));
    test::RecordingPrompts prompts;
    std::string log;
    const std::string tga = ConvertToTga(prompts, bmp, dir.str(), log);
    ASSERT_NE(tga, "") << log;
    test::LoadedImage made(tga);
    ASSERT_EQ(made.Facts().width, 4u);
    EXPECT_EQ(made.Facts().bpp, c.bits);
    for (unsigned y = 0; y < 2; ++y)
      for (unsigned x = 0; x < 4; ++x) {
        // FreeImage's rows count from the bottom.
        const test::Pixel p = made.At(x, 1 - y);
        EXPECT_EQ(p.r, 40 * x);
        EXPECT_EQ(p.g, 100 * y);
        EXPECT_EQ(p.b, 7);
        if (c.bits == 32) {
          EXPECT_EQ(p.a, 200);
        }
      }
  }
}

}  // namespace
}  // namespace kw
