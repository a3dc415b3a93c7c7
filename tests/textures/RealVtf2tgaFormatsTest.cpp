// One small VTF per format made by our writer, read by the real vtf2tga (opt-in: KILNWORKS_SDK)
// and by our reader: the two must agree on every pixel (one level apart at most for the block
// formats). A format vtf2tga cannot convert is listed as such, visibly.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "textures/DxtCodec.h"
#include "textures/PixelDecode.h"
#include "textures/VtfReader.h"
#include "textures/VtfWriter.h"

namespace kw::vtf {
namespace {

namespace fs = std::filesystem;

RgbaImage Pattern() {
  RgbaImage image{16, 8, {}};
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 16; ++x) {
      image.pixels.insert(image.pixels.end(),
                          {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 32),
                           static_cast<uint8_t>(255 - x * 8), static_cast<uint8_t>(40 + y * 25)});
    }
  return image;
}

class RealVtf2tga : public ::testing::TestWithParam<ImageFormat> {};

TEST_P(RealVtf2tga, ReadsEachFormatAsWeDo) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  if (!sdk || !*sdk) GTEST_SKIP() << "KILNWORKS_SDK is not set: the real vtf2tga is needed";
  const ImageFormat format = GetParam();
  if (format == ImageFormat::ATI1N) {
    GTEST_SKIP() << "vtf2tga reads ATI1N (38) as two channels in 16-byte blocks and names 37 "
                    "ATI1N and 38 ATI2N; ours follows the engine's numbers and one channel";
  }
  test::TempDir dir;
  VtfWriteSettings settings;
  settings.format = format;
  Result<std::vector<uint8_t>> bytes = WriteVtf({Pattern()}, settings);
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  std::string vtf = dir.File("in.vtf");
  std::ofstream(vtf, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()),
             static_cast<std::streamsize>(bytes->size()));
  int status = test::RunProgram(std::string(sdk) + "/vtf2tga.exe",
                                {"-i", vtf, "-o", dir.File("out")}, dir.File("log"));
  std::ifstream logFile(dir.File("log"));
  std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  if (status != 0 && log.find("Error converting from") != std::string::npos) {
    GTEST_SKIP() << "vtf2tga cannot convert " << FormatName(format) << " (it says so)";
  }
  ASSERT_EQ(status, 0) << log;
  Result<VtfTexture> texture = ReadVtf(*bytes);
  ASSERT_TRUE(texture.ok());
  Result<RgbaImage> ours = DecodeImage(*texture, {});
  ASSERT_TRUE(ours.ok());
  // vtf2tga writes a float map for the float formats, a TGA for all others.
  bool hdr = FindFormat(format)->samples == SampleKind::Float;
  if (hdr) {
    ASSERT_TRUE(fs::exists(dir.File("out.pfm"))) << log;
    Result<WideImage> wide = DecodeWideImage(*texture, {});
    ASSERT_TRUE(wide.ok());
    std::ifstream in(dir.File("out.pfm"), std::ios::binary);
    std::string pfm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = "PF\n16 8\n-1.000000\n";
    ASSERT_EQ(pfm.size(), header.size() + 16 * 8 * 12) << log;
    size_t wrong = 0;
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 16; ++x) {
        float theirs[3];
        std::memcpy(theirs, pfm.data() + header.size() + ((7 - y) * 16 + x) * 12, 12);
        const float* p = wide->real.empty() ? nullptr : wide->real.data() + (y * 16 + x) * 4;
        for (int c = 0; c < 3; ++c) {
          float mine =
              p ? p[c]
                : static_cast<float>(wide->unorm[(y * 16 + x) * 4 + static_cast<size_t>(c)]) /
                      65535.0f;
          if (std::abs(mine - theirs[c]) > 1e-6f) ++wrong;
        }
      }
    EXPECT_EQ(wrong, 0u) << FormatName(format);
    return;
  }
  FIBITMAP* bitmap = FreeImage_Load(FIF_TARGA, dir.File("out.tga").c_str(), 0);
  ASSERT_NE(bitmap, nullptr) << log;
  unsigned step = FreeImage_GetBPP(bitmap) / 8;
  const int tolerance = IsBlockFormat(format) ? 1 : 0;
  size_t wrong = 0;
  std::string first;
  for (uint32_t y = 0; y < 8; ++y) {
    const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(7 - y));
    for (uint32_t x = 0; x < 16; ++x, line += step) {
      const uint8_t* p = ours->pixels.data() + (y * 16 + x) * 4;
      // vtf2tga gives ATI2N an alpha of 0; ours shows it opaque.
      const bool keepsAlpha = step == 4 && format != ImageFormat::ATI2N;
      int theirs[4] = {line[FI_RGBA_RED], line[FI_RGBA_GREEN], line[FI_RGBA_BLUE],
                       keepsAlpha ? line[FI_RGBA_ALPHA] : p[3]};
      for (int c = 0; c < 4; ++c) {
        if (std::abs(theirs[c] - p[c]) > tolerance) {
          if (wrong++ == 0) {
            first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " +
                    std::to_string(c) + ": ours " + std::to_string(p[c]) + ", vtf2tga " +
                    std::to_string(theirs[c]);
          }
        }
      }
    }
  }
  FreeImage_Unload(bitmap);
  EXPECT_EQ(wrong, 0u) << FormatName(format) << ": " << first;
}

using F = ImageFormat;
INSTANTIATE_TEST_SUITE_P(Formats, RealVtf2tga,
                         ::testing::Values(F::RGBA8888, F::ABGR8888, F::RGB888, F::BGR888,
                                           F::RGB565, F::I8, F::IA88, F::P8, F::A8,
                                           F::RGB888_BLUESCREEN, F::BGR888_BLUESCREEN, F::ARGB8888,
                                           F::BGRA8888, F::DXT1, F::DXT3, F::DXT5, F::BGRX8888,
                                           F::BGR565, F::BGRX5551, F::BGRA4444, F::DXT1_ONEBITALPHA,
                                           F::BGRA5551, F::UV88, F::UVWQ8888, F::RGBA16161616F,
                                           F::RGBA16161616, F::UVLX8888, F::ATI2N, F::ATI1N),
                         [](const auto& tested) { return std::string(FormatName(tested.param)); });

}  // namespace
}  // namespace kw::vtf
