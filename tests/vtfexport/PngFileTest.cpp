// The PNG writer read back by FreeImage (libpng): every pixel of pictures of one row part and of
// many (the joined zlib stream), with and without alpha, odd sizes included.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "vtfexport/PngFile.h"

namespace kw {
namespace {

struct PngCase {
  uint32_t width, height;
  bool alpha;
};

TEST(PngFile, ReadsBackPixelForPixel) {
  FreeImage_Initialise(FALSE);
  test::TempDir dir;
  for (PngCase c : {PngCase{1, 1, true}, PngCase{3, 2, false}, PngCase{17, 300, true},
                    PngCase{64, 1025, false}, PngCase{333, 700, true}}) {
    vtf::RgbaImage image{c.width, c.height, {}};
    uint32_t seed = 12345;
    for (uint64_t i = 0; i < uint64_t{c.width} * c.height * 4; ++i) {
      seed = seed * 1103515245 + 12345;
      // Runs and noise: both what deflate finds and what it cannot.
      image.pixels.push_back(static_cast<uint8_t>(i % 7 == 0 ? seed >> 24 : (i / 64) & 0xFF));
    }
    std::string path = dir.File("p.png");
    ASSERT_TRUE(WritePng(image, c.alpha, path).ok());
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    ASSERT_NE(bitmap, nullptr) << c.width << "x" << c.height;
    ASSERT_EQ(FreeImage_GetWidth(bitmap), c.width);
    ASSERT_EQ(FreeImage_GetHeight(bitmap), c.height);
    ASSERT_EQ(FreeImage_GetBPP(bitmap), c.alpha ? 32u : 24u);
    unsigned step = c.alpha ? 4 : 3;
    size_t wrong = 0;
    for (uint32_t y = 0; y < c.height; ++y) {
      const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(c.height - 1 - y));
      for (uint32_t x = 0; x < c.width; ++x, line += step) {
        const uint8_t* p = image.pixels.data() + (uint64_t{y} * c.width + x) * 4;
        if (line[FI_RGBA_RED] != p[0] || line[FI_RGBA_GREEN] != p[1] ||
            line[FI_RGBA_BLUE] != p[2] || (c.alpha && line[FI_RGBA_ALPHA] != p[3])) {
          ++wrong;
        }
      }
    }
    FreeImage_Unload(bitmap);
    EXPECT_EQ(wrong, 0u) << c.width << "x" << c.height;
  }
  EXPECT_FALSE(WritePng({1, 1, {1, 2, 3, 4}}, true, dir.File("no/such/folder/p.png")).ok());
}

}  // namespace
}  // namespace kw
