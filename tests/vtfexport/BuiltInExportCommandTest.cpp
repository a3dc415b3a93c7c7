// `kilnworks vtf-export` with the built-in reader and `kilnworks vtf-info`, on small VTFs made
// here: every frame and face written with its own name and the stored pixels, a chosen mip
// level, a material exported by its $basetexture, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "materials/ImageFiles.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "textures/VtfBytes.h"

namespace kw {
namespace {

std::string AsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// RGBA8888 images of 2x2 (and the 1x1 mip level before them) whose red channel names the image:
// 10 * (frame * faces + face) + 1 at the top level, 200 at the small one; green is the pixel's
// place in its row (0 or 1), blue its row.
test::VtfFileParts Tagged(uint32_t minor, uint16_t frames, uint32_t faces, uint32_t flags) {
  test::VtfFileParts s;
  s.minor = minor;
  s.width = 2;
  s.height = 2;
  s.frames = frames;
  s.flags = flags;
  s.mips = 2;
  for (uint32_t i = 0; i < frames * faces; ++i) s.images.insert(s.images.end(), {200, 0, 0, 255});
  for (uint32_t i = 0; i < frames * faces; ++i)
    for (uint8_t y = 0; y < 2; ++y)
      for (uint8_t x = 0; x < 2; ++x)
        s.images.insert(s.images.end(), {static_cast<uint8_t>(10 * i + 1), x, y, 128});
  return s;
}

struct ExportCase {
  const char* name;
  uint32_t minor;
  uint16_t frames;
  uint32_t faces;
  uint32_t flags;
  std::vector<std::string> files;  // in image order
};

class BuiltInExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(BuiltInExport, WritesEveryImageWithItsName) {
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  const ExportCase& c = GetParam();
  test::TempDir dir;
  std::string vtf =
      dir.Write("in/wall.vtf", AsText(MakeVtf(Tagged(c.minor, c.frames, c.faces, c.flags))));
  std::filesystem::create_directories(dir.File("out"));
  test::CommandRun run =
      test::RunKilnworks({"vtf-export", vtf, dir.File("out/wall.png")}, dir.File("config"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (size_t i = 0; i < c.files.size(); ++i) {
    test::LoadedImage image(dir.File("out/" + c.files[i]));
    ASSERT_TRUE(image.Facts().loaded) << c.files[i] << "\n" << run.out;
    EXPECT_EQ(image.Facts().width, 2u);
    // FreeImage counts rows from the bottom: its row 1 is the texture's first.
    test::Pixel topRight = image.At(1, 1);
    EXPECT_EQ(topRight.r, 10 * i + 1) << c.files[i];
    EXPECT_EQ(topRight.g, 1);
    EXPECT_EQ(topRight.b, 0);
    EXPECT_EQ(topRight.a, 128);
    EXPECT_EQ(image.At(0, 0).b, 1) << "the bottom row is the texture's second";
  }
  size_t written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
    (void)entry;
    ++written;
  }
  EXPECT_EQ(written, c.files.size());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BuiltInExport,
    ::testing::Values(
        ExportCase{"single", 2, 1, 1, 0, {"wall.png"}},
        ExportCase{"frames", 4, 3, 1, 0, {"wall_f00.png", "wall_f01.png", "wall_f02.png"}},
        ExportCase{"cubeNoSphere",
                   5,
                   1,
                   6,
                   0x4000,
                   {"wall_face0.png", "wall_face1.png", "wall_face2.png", "wall_face3.png",
                    "wall_face4.png", "wall_face5.png"}},
        ExportCase{"framesOfCube",
                   5,
                   2,
                   6,
                   0x4000,
                   {"wall_f00_face0.png", "wall_f00_face1.png", "wall_f00_face2.png",
                    "wall_f00_face3.png", "wall_f00_face4.png", "wall_f00_face5.png",
                    "wall_f01_face0.png", "wall_f01_face1.png", "wall_f01_face2.png",
                    "wall_f01_face3.png", "wall_f01_face4.png", "wall_f01_face5.png"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(BuiltInExportOptions, MipLevelMaterialAndRefusals) {
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  test::TempDir dir;
  std::string config = dir.File("config");
  std::string vtf = dir.Write("game/materials/brick/wall.vtf", AsText(MakeVtf(Tagged(2, 1, 1, 0))));
  std::filesystem::create_directories(dir.File("out"));

  test::CommandRun run =
      test::RunKilnworks({"vtf-export", vtf, dir.File("out/small.tga"), "--mip", "1"}, config);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  test::LoadedImage small(dir.File("out/small.tga"));
  EXPECT_EQ(small.Facts().width, 1u);
  EXPECT_EQ(small.At(0, 0).r, 200);

  run = test::RunKilnworks({"vtf-export", vtf, dir.File("out/x.png"), "--mip", "2"}, config);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no mip level 2"), std::string::npos) << run.err;

  // A material names its texture relative to the materials folder it lies in.
  std::string vmt = dir.Write("game/materials/models/brick.vmt",
                              "\"VertexLitGeneric\"\n{\n// old: \"$basetexture\" \"x\"\n"
                              "\t\"$BaseTexture\" \"brick\\wall\"\n}\n");
  run = test::RunKilnworks({"vtf-export", vmt, dir.File("out/fromvmt.png")}, config);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(test::LoadedImage(dir.File("out/fromvmt.png")).At(1, 1).r, 1);
  std::string lost = dir.Write("game/materials/lost.vmt", "\"LightmappedGeneric\" { }");
  run = test::RunKilnworks({"vtf-export", lost, dir.File("out/lost.png")}, config);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("$basetexture"), std::string::npos) << run.err;

  std::string cut = AsText(MakeVtf(Tagged(2, 1, 1, 0)));
  std::string damaged = dir.Write("in/cut.vtf", cut.substr(0, cut.size() - 3));
  run = test::RunKilnworks({"vtf-export", damaged, dir.File("out/cut.png")}, config);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("runs past the end of the file"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out/cut.png")));

  EXPECT_EQ(test::RunKilnworks({"vtf-export", vtf, "a.png", "--mip", "x"}, config).exitCode, 2);
}

TEST(VtfInfoCommand, PrintsTheHeaderFacts) {
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  test::TempDir dir;
  std::string vtf = dir.Write("wall.vtf", AsText(MakeVtf(Tagged(5, 2, 6, 0x4000 | 0x4 | 0x100))));
  test::CommandRun run = test::RunKilnworks({"vtf-info", vtf}, dir.File("config"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* line : {"version: 7.5\n", "size: 2x2\n", "format: RGBA8888\n",
                           "flags: 0x00004104 (CLAMPS NOMIP ENVMAP)\n", "mip levels: 2\n",
                           "frames: 2 (start frame 0)\n", "faces: 6\n",
                           "reflectivity: 0.250000 0.500000 0.750000\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  run = test::RunKilnworks({"vtf-info", dir.Write("bad.vtf", "VTF\0")}, dir.File("config"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(test::RunKilnworks({"vtf-info"}, dir.File("config")).exitCode, 2);
}

// The thumbnailer's command: the first frame fitted into the size, from a mip level near it.
TEST(ThumbnailCommand, FitsTheFirstFrameIntoTheSize) {
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  test::TempDir dir;
  test::VtfFileParts s;
  s.width = 8;
  s.height = 4;
  s.mips = 2;
  s.frames = 2;
  for (int frame = 0; frame < 2; ++frame) s.images.insert(s.images.end(), 4 * 2 * 4, 10);
  for (int frame = 0; frame < 2; ++frame) {
    s.images.insert(s.images.end(), 8 * 4 * 4, static_cast<uint8_t>(100 + frame * 50));
  }
  std::string vtf = dir.Write("wide.vtf", AsText(MakeVtf(s)));
  struct Case {
    const char* size;
    unsigned width, height;
    unsigned char level;  // the level the picture was made from: the top one or the mip's
  };
  for (Case c :
       {Case{"256", 8, 4, 100}, Case{"8", 8, 4, 100}, Case{"4", 4, 2, 10}, Case{"2", 2, 1, 10}}) {
    std::string png = dir.File(std::string("t") + c.size + ".png");
    test::CommandRun run =
        test::RunKilnworks({"thumbnail", vtf, "-s", c.size, png}, dir.File("config"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    test::LoadedImage image(png);
    EXPECT_EQ(image.Facts().width, c.width) << c.size;
    EXPECT_EQ(image.Facts().height, c.height) << c.size;
    EXPECT_EQ(image.At(0, 0).r, c.level) << c.size;
  }
  EXPECT_EQ(test::RunKilnworks({"thumbnail", vtf, "-s", "0", "x.png"}, dir.File("config")).exitCode,
            2);
  EXPECT_EQ(test::RunKilnworks({"thumbnail", dir.Write("bad.vtf", "VTF"), dir.File("b.png")},
                               dir.File("config"))
                .exitCode,
            1);
}

}  // namespace
}  // namespace kw
