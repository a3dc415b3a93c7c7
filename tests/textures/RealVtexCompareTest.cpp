// The built-in compiler against the real vtex (opt-in: KILNWORKS_SDK and KILNWORKS_GAME): the
// same TGA and options given to both; the headers must agree field by field, the real vtf2tga
// must read the built-in VTF back to the source pixels (uncompressed: exactly; DXT: with a PSNR
// at least vtex's), and our reader must read vtex's.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "materials/BuiltInVtex.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "textures/VtfReader.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

struct Picture {
  unsigned width, height, bpp;
  std::vector<uint8_t> rgba;  // top row first
};

// A TGA written byte by byte (uncompressed, bottom row first), so that both compilers read the
// same file.
void WriteTga(const std::string& path, const Picture& p) {
  std::vector<uint8_t> bytes(18, 0);
  bytes[2] = 2;
  bytes[12] = static_cast<uint8_t>(p.width & 0xFF);
  bytes[13] = static_cast<uint8_t>(p.width >> 8);
  bytes[14] = static_cast<uint8_t>(p.height & 0xFF);
  bytes[15] = static_cast<uint8_t>(p.height >> 8);
  bytes[16] = static_cast<uint8_t>(p.bpp);
  bytes[17] = p.bpp == 32 ? 8 : 0;
  for (unsigned y = p.height; y-- > 0;) {
    for (unsigned x = 0; x < p.width; ++x) {
      const uint8_t* px = p.rgba.data() + (size_t{y} * p.width + x) * 4;
      bytes.insert(bytes.end(), {px[2], px[1], px[0]});
      if (p.bpp == 32) bytes.push_back(px[3]);
    }
  }
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Picture Pattern(unsigned width, unsigned height, unsigned bpp, unsigned seed) {
  Picture p{width, height, bpp, {}};
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      p.rgba.push_back(static_cast<uint8_t>((x * 255 / std::max(1u, width - 1) + seed * 40) % 256));
      p.rgba.push_back(static_cast<uint8_t>(y * 255 / std::max(1u, height - 1)));
      p.rgba.push_back(static_cast<uint8_t>(((x / 4 + y / 4) % 2) ? 200 : 40));
      p.rgba.push_back(bpp == 32 ? static_cast<uint8_t>(255 - (x * 7 + y * 3) % 256) : 255);
    }
  return p;
}

// The TGA vtf2tga wrote, as RGBA top row first; empty when it wrote none.
std::vector<uint8_t> ReadToolTga(const std::string& path, const Picture& like) {
  FIBITMAP* bitmap = FreeImage_Load(FIF_TARGA, path.c_str(), 0);
  if (!bitmap) return {};
  std::vector<uint8_t> rgba;
  unsigned step = FreeImage_GetBPP(bitmap) / 8;
  for (unsigned y = 0; y < like.height && FreeImage_GetWidth(bitmap) == like.width; ++y) {
    const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(like.height - 1 - y));
    for (unsigned x = 0; x < like.width; ++x, line += step) {
      rgba.insert(rgba.end(), {line[FI_RGBA_RED], line[FI_RGBA_GREEN], line[FI_RGBA_BLUE],
                               step == 4 ? line[FI_RGBA_ALPHA] : uint8_t{255}});
    }
  }
  FreeImage_Unload(bitmap);
  return rgba;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, bool alpha) {
  double squares = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!alpha && i % 4 == 3) continue;
    double d = a[i] - b[i];
    squares += d * d;
    ++n;
  }
  return squares == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(n) / squares);
}

struct CompareCase {
  const char* name;
  unsigned width, height, bpp, frames;
  const char* options;  // the .txt; nullptr for none
};

class AgainstRealVtex : public ::testing::TestWithParam<CompareCase> {};

TEST_P(AgainstRealVtex, HeadersAgreeAndVtf2tgaReadsTheSource) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* realGame = std::getenv("KILNWORKS_GAME");
  if (!sdk || !*sdk || !realGame || !*realGame) {
    GTEST_SKIP() << "KILNWORKS_SDK and KILNWORKS_GAME are not set: the real vtex is needed";
  }
  const CompareCase& c = GetParam();
  test::TempDir dir;
  std::string game = dir.File("game");
  fs::create_directories(game + "/materialsrc/kw");
  fs::copy_file(std::string(realGame) + "/gameinfo.txt", game + "/gameinfo.txt");
  std::vector<Picture> frames;
  std::string input = game + "/materialsrc/kw/" + c.name + ".tga";
  for (unsigned f = 0; f < c.frames; ++f) {
    frames.push_back(Pattern(c.width, c.height, c.bpp, f));
    std::string file = c.frames > 1
                           ? game + "/materialsrc/kw/" + c.name + std::string(f < 10 ? "00" : "0") +
                                 std::to_string(f) + ".tga"
                           : input;
    WriteTga(file, frames.back());
  }
  std::string vtexInput = input;
  if (c.options) {
    std::ofstream(game + "/materialsrc/kw/" + c.name + ".txt", std::ios::binary) << c.options;
    if (c.frames > 1) vtexInput = game + "/materialsrc/kw/" + c.name + ".txt";
  }
  ASSERT_EQ(test::RunProgram(std::string(sdk) + "/vtex.exe", {"-nopause", vtexInput},
                             dir.File("vtex.log")),
            0);
  Result<vtf::VtfTexture> theirs = vtf::ReadVtfFile(game + "/materials/kw/" + c.name + ".vtf");
  ASSERT_TRUE(theirs.ok()) << theirs.error();
  std::string ours = dir.File(std::string("ours/") + c.name + ".vtf");
  std::string log;
  ASSERT_TRUE(CompileTexture(input, ours, log).ok()) << log;
  Result<vtf::VtfTexture> mine = vtf::ReadVtfFile(ours);
  ASSERT_TRUE(mine.ok()) << mine.error();

  const vtf::VtfInfo& a = mine->info;
  const vtf::VtfInfo& b = theirs->info;
  EXPECT_EQ(a.versionMajor, b.versionMajor);
  EXPECT_EQ(a.versionMinor, b.versionMinor);
  EXPECT_EQ(a.headerSize, b.headerSize);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.startFrame, b.startFrame);
  // vtex figures a normal map's reflectivity from its vectors made unit length by steps of its
  // own that ours match to 1.4e-4; a colour texture's to float rounding.
  const bool normal = c.options && std::string(c.options).find("normal") != std::string::npos;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a.reflectivity[i], b.reflectivity[i], normal ? 2e-4 : 2e-6) << i;
  }
  EXPECT_EQ(a.bumpScale, b.bumpScale);
  EXPECT_EQ(a.format, b.format);
  EXPECT_EQ(a.mipCount, b.mipCount);
  EXPECT_EQ(a.lowResFormat, b.lowResFormat);
  EXPECT_EQ(a.lowResWidth, b.lowResWidth);
  EXPECT_EQ(a.lowResHeight, b.lowResHeight);
  EXPECT_EQ(a.crc, b.crc);
  ASSERT_EQ(a.resources.size(), b.resources.size());
  for (size_t i = 0; i < a.resources.size(); ++i) {
    EXPECT_EQ(a.resources[i].tag, b.resources[i].tag) << i;
    EXPECT_EQ(a.resources[i].flags, b.resources[i].flags) << i;
  }
  EXPECT_EQ(mine->imageOffset, theirs->imageOffset);
  EXPECT_EQ(mine->bytes.size(), theirs->bytes.size());

  // Both back through the real vtf2tga; each frame against its source.
  const bool compressed = vtf::FindFormat(a.format)->blockBytes != 0;
  const bool alpha = c.bpp == 32;
  for (const auto& [which, file] : {std::pair<std::string, std::string>{"ours", ours},
                                    {"vtex", game + "/materials/kw/" + c.name + ".vtf"}}) {
    std::string copy = dir.File(which + "/in.vtf");
    fs::create_directories(dir.File(which));
    if (file != copy) fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    ASSERT_EQ(test::RunProgram(std::string(sdk) + "/vtf2tga.exe",
                               {"-i", copy, "-o", dir.File(which + "/back")}, dir.File("tga.log")),
              0);
  }
  for (unsigned f = 0; f < c.frames; ++f) {
    std::string suffix = c.frames > 1 ? "00" + std::to_string(f) : "";
    std::vector<uint8_t> oursBack = ReadToolTga(dir.File("ours/back" + suffix + ".tga"), frames[f]);
    std::vector<uint8_t> vtexBack = ReadToolTga(dir.File("vtex/back" + suffix + ".tga"), frames[f]);
    ASSERT_EQ(oursBack.size(), frames[f].rgba.size()) << "frame " << f;
    if (!compressed) {
      EXPECT_EQ(oursBack, frames[f].rgba) << "frame " << f;
      continue;
    }
    double oursPsnr = Psnr(oursBack, frames[f].rgba, alpha);
    double vtexPsnr = Psnr(vtexBack, frames[f].rgba, alpha);
    std::printf("%s frame %u: PSNR built-in %.2f dB, vtex %.2f dB\n", c.name, f, oursPsnr,
                vtexPsnr);
    EXPECT_GE(oursPsnr, vtexPsnr) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, AgainstRealVtex,
    ::testing::Values(
        CompareCase{"opaque", 64, 32, 24, 1, nullptr}, CompareCase{"alpha", 32, 32, 32, 1, nullptr},
        CompareCase{"tall", 4, 64, 24, 1, nullptr}, CompareCase{"small", 8, 4, 24, 1, nullptr},
        CompareCase{"bgr", 16, 16, 24, 1, "nocompress 1\n"},
        CompareCase{"bgra", 16, 16, 32, 1, "nocompress 1\nclamps 1\nnomip 1\n"},
        CompareCase{"normal", 16, 16, 24, 1, "normal 1\nbumpscale 2.5\n"},
        CompareCase{"flags", 32, 16, 24, 1, "nolod 1\npointsample 1\ntrilinear 1\nclampt 1\n"},
        CompareCase{"anim", 16, 16, 24, 3, "startframe 0\nendframe 2\n"}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace kw
