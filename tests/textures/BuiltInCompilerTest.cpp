// The built-in material compiler without any SDK: the vtex options it reads, the material it
// writes, one texture compiled from a TGA (format by alpha and options, pixels, frames, CRC), and
// the whole material compile of a row with an existing material kept or replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/JobControl.h"
#include "materials/BuiltInVtex.h"
#include "materials/ImageFiles.h"
#include "materials/MaterialCompile.h"
#include "materials/VtexOptions.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "textures/Crc32.h"
#include "textures/PixelDecode.h"
#include "textures/VtfFlags.h"
#include "textures/VtfReader.h"

namespace kw {
namespace {

namespace f = vtf::flags;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct OptionCase {
  const char* text;
  uint32_t flags;
  bool normal;
  bool noCompress;
  float bumpScale;
  size_t unused;
};

TEST(VtexOptionsText, SwitchesValuesAndTheUnknown) {
  for (const OptionCase& c : {
           OptionCase{"nomip 1\nnolod 1\n", f::kNoMip | f::kNoLod, false, false, 1.0f, 0},
           OptionCase{"\"clamps\" \"1\"\r\n\"clampt\" \"1\"\r\n", f::kClampS | f::kClampT, false,
                      false, 1.0f, 0},
           OptionCase{"pointsample\ntrilinear 1 // both\n", f::kPointSample | f::kTrilinear, false,
                      false, 1.0f, 0},
           OptionCase{"normal 1\nbumpscale 2.5\n", f::kNormal, true, false, 2.5f, 0},
           OptionCase{"nocompress 1\nnomip 0\n", 0, false, true, 1.0f, 0},
           OptionCase{"NOMIP 1\nreduce 2\nnonice 1\n", f::kNoMip, false, false, 1.0f, 2},
       }) {
    VtexOptions o = ParseVtexOptions(c.text);
    EXPECT_EQ(o.flags, c.flags) << c.text;
    EXPECT_EQ(o.normalMap, c.normal) << c.text;
    EXPECT_EQ(o.noCompress, c.noCompress) << c.text;
    EXPECT_EQ(o.bumpScale, c.bumpScale) << c.text;
    EXPECT_EQ(o.unused.size(), c.unused) << c.text;
  }
  VtexOptions frames = ParseVtexOptions("startframe 2\nendframe 5\n");
  EXPECT_EQ(frames.startFrame, 2u);
  EXPECT_EQ(frames.endFrame, 5u);
}

TEST(BuiltInMaterial, IsWrittenAsVtexWritesIt) {
  VtexJob job;
  job.baseImage = "/art/crate.png";
  job.materialSourceFolder = "\\materialsrc\\models\\props";
  job.normalMap = "/art/crate_n.png";
  job.options.shader = "VertexLitGeneric";
  job.options.modelsPrefix = true;
  job.options.envMap = true;
  job.options.tint = "[.8 .8 1]";
  VtexJobImages images;
  images.base = "/game/materialsrc/models/props/crate.tga";
  images.normal = "/game/materialsrc/models/props/crate_n.tga";
  ToolCommand command("vtex");
  AddVtexArguments(command, job, images);
  auto [shader, params] = MaterialOfCommand(command);
  EXPECT_EQ(shader, "VertexLitGeneric");
  EXPECT_EQ(MaterialText(shader, "models/props/crate", params),
            "\"VertexLitGeneric\"\r\n{\r\n\t\"$baseTexture\" \"models/props/crate\"\r\n"
            "\t\"$bumpmap\" \"models\\props/crate_n\"\r\n\t\"$model\" \"1\"\r\n"
            "\t\"$envmap\" \"env_cubemap\"\r\n\t\"$envmaptint\" \"[.8 .8 1]\"\r\n}\r\n");
}

struct TextureCase {
  const char* name;
  unsigned bpp;
  unsigned char alpha;  // of every pixel (32 bits)
  const char* options;  // the .txt, or nullptr
  vtf::ImageFormat format;
  uint32_t flags;
};

class BuiltInTexture : public ::testing::TestWithParam<TextureCase> {};

TEST_P(BuiltInTexture, IsCompiledFromItsTgaAndOptions) {
  const TextureCase& c = GetParam();
  test::TempDir dir;
  std::string tga = dir.File("src/wall.tga");
  std::filesystem::create_directories(dir.File("src"));
  ASSERT_TRUE(test::WriteImage(tga, 32, 16, c.bpp, [&](unsigned x, unsigned y) {
    return test::Uniform(test::Channel(x * 8), test::Channel(y * 16), 40, c.alpha);
  }));
  std::string txt;
  if (c.options) {
    txt = c.options;
    std::ofstream(dir.File("src/wall.txt"), std::ios::binary) << txt;
  }
  std::string log;
  std::string vtfPath = dir.File("out/wall.vtf");
  ASSERT_TRUE(CompileTexture(tga, vtfPath, log).ok()) << log;
  Result<vtf::VtfTexture> read = vtf::ReadVtfFile(vtfPath);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->info.format, c.format) << log;
  EXPECT_EQ(read->info.flags, c.flags);
  EXPECT_EQ(read->info.versionMinor, 4u);
  EXPECT_EQ(read->info.mipCount, 6u);
  std::string crcBytes = txt + ReadAll(tga);
  EXPECT_EQ(read->info.crc,
            vtf::Crc32({reinterpret_cast<const uint8_t*>(crcBytes.data()), crcBytes.size()}));
  Result<vtf::RgbaImage> top = vtf::DecodeImage(*read, {});
  ASSERT_TRUE(top.ok());
  // Pixel (3, 2): red 24, green 208 (the picture's rows were given bottom up: row 13).
  const uint8_t* p = top->pixels.data() + (2 * 32 + 3) * 4;
  // A block holds two end colours for a 4x4 tile of a two-way gradient.
  int tolerance = vtf::FindFormat(c.format)->blockBytes ? 20 : 0;
  EXPECT_NEAR(p[0], 24, tolerance);
  EXPECT_NEAR(p[1], 208, tolerance);
  EXPECT_NEAR(p[3], c.bpp == 32 ? c.alpha : 255, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BuiltInTexture,
    ::testing::Values(
        TextureCase{"opaque", 24, 255, nullptr, vtf::ImageFormat::DXT1, 0},
        TextureCase{"fullAlpha", 32, 255, nullptr, vtf::ImageFormat::DXT1, 0},
        TextureCase{"alpha", 32, 100, nullptr, vtf::ImageFormat::DXT5, f::kEightBitAlpha},
        TextureCase{"uncompressed", 24, 255, "nocompress 1\nclamps 1\n", vtf::ImageFormat::BGR888,
                    f::kClampS},
        TextureCase{"uncompressedAlpha", 32, 100, "nocompress 1\nnomip 1\n",
                    vtf::ImageFormat::BGRA8888, f::kNoMip | f::kEightBitAlpha},
        TextureCase{"normal", 24, 255, "normal 1\n", vtf::ImageFormat::DXT1, f::kNormal}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(BuiltInTexture, FramesNamedByTheOptions) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("src"));
  for (unsigned frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(test::WriteImage(
        dir.File("src/fire00" + std::to_string(frame) + ".tga"), 8, 8, 24,
        [frame](unsigned, unsigned) { return test::Uniform(test::Channel(frame * 100), 0, 0); }));
  }
  std::ofstream(dir.File("src/fire.txt")) << "startframe 0\nendframe 2\n";
  std::string log;
  ASSERT_TRUE(CompileTexture(dir.File("src/fire.tga"), dir.File("fire.vtf"), log).ok()) << log;
  Result<vtf::VtfTexture> read = vtf::ReadVtfFile(dir.File("fire.vtf"));
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->info.frames, 3u);
  for (uint32_t frame = 0; frame < 3; ++frame) {
    EXPECT_NEAR(vtf::DecodeImage(*read, {0, frame, 0, 0})->pixels[0], frame * 100, 8) << frame;
  }
  std::filesystem::remove(dir.File("src/fire002.tga"));
  log.clear();
  EXPECT_FALSE(CompileTexture(dir.File("src/fire.tga"), dir.File("fire2.vtf"), log).ok());
  EXPECT_FALSE(std::filesystem::exists(dir.File("fire2.vtf")));
}

// The compile of a row through the job, with the built-in compiler and no SDK folder at all.
TEST(BuiltInCompile, WritesTextureAndMaterialAndKeepsAnExistingOne) {
  test::TempDir dir;
  std::string game = dir.File("game");
  std::string image = dir.File("art/crate.png");
  std::filesystem::create_directories(dir.File("art"));
  std::filesystem::create_directories(game);
  ASSERT_TRUE(test::WriteImage(image, 16, 16, 24, [](unsigned x, unsigned) {
    return test::Uniform(test::Channel(x * 16), 90, 30);
  }));
  MaterialPageSettings values;
  values.materialsDir = "kwbuilt";
  values.materials = {image};
  VtexTool tool{ToolCommand(dir.File("no-sdk/vtex.exe")), game, {}, true};
  test::RecordingPrompts prompts;
  InlineJobControl control(prompts);
  JobVerdict verdict = MaterialCompileWork(values, tool)(control);
  ASSERT_TRUE(verdict.Succeeded()) << verdict.text << "\n" << control.output();
  std::string vmt = game + "/materials/models/kwbuilt/crate.vmt";
  EXPECT_EQ(ReadAll(vmt),
            "\"VertexLitGeneric\"\r\n{\r\n\t\"$baseTexture\" \"models/kwbuilt/crate\"\r\n"
            "\t\"$model\" \"1\"\r\n}\r\n");
  EXPECT_TRUE(vtf::ReadVtfFile(game + "/materials/models/kwbuilt/crate.vtf").ok());

  std::ofstream(vmt, std::ios::binary) << "\"UnlitGeneric\" { }";
  values.shader = "LightmappedGeneric";
  ASSERT_TRUE(MaterialCompileWork(values, tool)(control).Succeeded());
  EXPECT_EQ(ReadAll(vmt), "\"UnlitGeneric\" { }") << "a material that exists is kept";
  values.replaceVmt = true;
  ASSERT_TRUE(MaterialCompileWork(values, tool)(control).Succeeded());
  EXPECT_EQ(ReadAll(vmt).rfind("\"LightmappedGeneric\"", 0), 0u) << "unless it is replaced";
  EXPECT_TRUE(prompts.prompts.empty());
}

}  // namespace
}  // namespace kw
