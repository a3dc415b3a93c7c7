// The whole round trip with the SDK's own tools, for those who have them: an image compiled by
// `kilnworks vtex` into a scratch game folder, then exported back by `kilnworks vtf-export`.
// Opt in with KILNWORKS_SDK naming the folder of vtex.exe and vtf2tga.exe (the fake tools' folder
// works too).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/JobControl.h"
#include "materials/ImageFiles.h"
#include "support/RecordingPrompts.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "tools/ToolRunner.h"

namespace kw {
namespace {

TEST(RealSdkTools, CompileAnImageAndExportItBack) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  if (!sdk || !*sdk)
    GTEST_SKIP() << "KILNWORKS_SDK is not set: set it to a folder holding vtex.exe and "
                    "vtf2tga.exe to run the real-tool round trip";
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  ASSERT_TRUE(std::filesystem::exists(std::string(sdk) + "/vtex.exe")) << sdk;
  ASSERT_TRUE(std::filesystem::exists(std::string(sdk) + "/vtf2tga.exe")) << sdk;
  test::TempDir dir;
  std::string game = dir.File("game");
  std::filesystem::create_directories(game + "/materialsrc/models/kwtest");
  std::filesystem::create_directories(game + "/materials/models/kwtest");
  // vtex finds its game from the materialsrc part of the TGA's path: the game needs its
  // gameinfo.txt (KILNWORKS_GAME has one; the fake tools need none).
  if (const char* realGame = std::getenv("KILNWORKS_GAME"); realGame && *realGame)
    std::filesystem::copy_file(std::string(realGame) + "/gameinfo.txt", game + "/gameinfo.txt");
  std::string image = dir.File("checker.png");
  ASSERT_TRUE(test::WriteImage(image, 100, 60, 24, [](unsigned x, unsigned y) {
    return ((x / 10 + y / 10) % 2) ? test::Uniform(230, 200, 40) : test::Uniform(30, 60, 160);
  }));

  test::CommandRun compiled = test::RunKilnworks(
      {"vtex", image, "--materials", "kwtest", "--sdk", sdk, "--game", game}, dir.File("config"));
  ASSERT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
  std::string vtf = game + "/materials/models/kwtest/checker.vtf";
  ASSERT_TRUE(std::filesystem::exists(vtf)) << compiled.out;

  std::string png = dir.File("export/checker.png");
  std::filesystem::create_directories(dir.File("export"));
  test::CommandRun exported =
      test::RunKilnworks({"vtf-export", vtf, png, "--sdk", sdk, "--vtf2tga"}, dir.File("config"));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  EXPECT_TRUE(test::LoadedImage(dir.File("export/checker.tga")).Facts().loaded);
  EXPECT_TRUE(test::LoadedImage(png).Facts().loaded);
  EXPECT_NE(exported.out.find("Converting checker.tga from TGA to PNG"), std::string::npos);
  EXPECT_NE(exported.out.find("\nExported " + png), std::string::npos) << exported.out;
}

// A file that cannot be opened reads as an empty string, so a check that some text is absent would
// also pass on a missing file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A material with a normal map and an envmap tint of three values: the tint reaches the material
// whole, the normal map is compiled as a normal map and gets no material of its own, and an
// existing material is kept unless it is to be replaced.
TEST(RealSdkTools, NormalMapTintAndTheMaterialThatExists) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* realGame = std::getenv("KILNWORKS_GAME");
  if (!sdk || !*sdk || !realGame || !*realGame)
    GTEST_SKIP() << "KILNWORKS_SDK and KILNWORKS_GAME are not set: the real vtex is needed";
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  test::TempDir dir;
  std::string game = dir.File("game");
  std::filesystem::create_directories(game + "/materialsrc/models/kwreal");
  std::filesystem::copy_file(std::string(realGame) + "/gameinfo.txt", game + "/gameinfo.txt");
  std::string base = dir.File("art/crate.png");
  std::string bump = dir.File("art/crate_n.png");
  std::filesystem::create_directories(dir.File("art"));
  ASSERT_TRUE(test::WriteImage(base, 32, 32, 24, [](unsigned x, unsigned) {
    return test::Uniform(test::Channel(x * 8), 90, 40);
  }));
  ASSERT_TRUE(test::WriteImage(bump, 32, 32, 24,
                               [](unsigned, unsigned) { return test::Uniform(128, 128, 255); }));
  // The page's saved tint never reaches a command-line run; the tint of its option does, as a
  // vector.
  std::filesystem::create_directories(dir.File("config/Brackenset"));
  std::ofstream(dir.File("config/Brackenset/kilnworks.ini"))
      << "[Kilnworks]\nEnvmap%20Tint=[1 0.5 0.5]\n";
  auto compile = [&](bool replace) {
    std::vector<std::string> args = {
        "vtex",    base,          "--normal", bump,    "--envmap", "--envmap-tint",
        ".8 .8 1", "--materials", "kwreal",   "--sdk", sdk,        "--game",
        game};
    if (replace) args.push_back("--replace-vmt");
    return test::RunKilnworks(args, dir.File("config"));
  };
  test::CommandRun first = compile(false);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string materials = game + "/materials/models/kwreal/";
  EXPECT_NE(ReadAll(materials + "crate.vmt").find("\"$envmaptint\" \"[.8 .8 1]\""),
            std::string::npos)
      << ReadAll(materials + "crate.vmt");
  EXPECT_EQ(ReadAll(materials + "crate.vmt").find("[1 0.5 0.5]"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(materials + "crate_n.vmt"));
  std::string normal = ReadAll(materials + "crate_n.vtf");
  ASSERT_GE(normal.size(), 24u);
  uint32_t flags = 0;
  for (int i = 3; i >= 0; --i) flags = (flags << 8) | static_cast<unsigned char>(normal[20 + i]);
  EXPECT_NE(flags & 0x80u, 0u) << "the normal map's VTF has no normal-map flag";

  std::ofstream(materials + "crate.vmt") << "\"VertexLitGeneric\" { \"$basetexture\" \"mine\" }";
  ASSERT_EQ(compile(false).exitCode, 0);
  EXPECT_NE(ReadAll(materials + "crate.vmt").find("mine"), std::string::npos);
  ASSERT_EQ(compile(true).exitCode, 0);
  EXPECT_EQ(ReadAll(materials + "crate.vmt").find("mine"), std::string::npos);
  EXPECT_NE(ReadAll(materials + "crate.vmt").find("$envmaptint"), std::string::npos);
}

// An animated texture (three frames) made by the real vtex, exported back frame by frame.
TEST(RealSdkTools, EveryFrameOfAnAnimatedTextureIsExported) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* realGame = std::getenv("KILNWORKS_GAME");
  if (!sdk || !*sdk || !realGame || !*realGame)
    GTEST_SKIP() << "KILNWORKS_SDK and KILNWORKS_GAME are not set: the real vtex and vtf2tga "
                    "are needed";
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  test::TempDir dir;
  std::string game = dir.File("game");
  std::string source = game + "/materialsrc/kwanim";
  std::filesystem::create_directories(source);
  std::filesystem::copy_file(std::string(realGame) + "/gameinfo.txt", game + "/gameinfo.txt");
  for (int frame = 0; frame < 3; ++frame)
    ASSERT_TRUE(test::WriteImage(source + "/flame00" + std::to_string(frame) + ".tga", 16, 16, 24,
                                 [frame](unsigned, unsigned) {
                                   return test::Uniform(test::Channel(frame * 100), 50,
                                                        test::Channel(200 - frame * 60));
                                 }));
  std::ofstream(source + "/flame.txt") << "startframe 0\nendframe 2\n";
  test::RecordingPrompts prompts;
  InlineJobControl control(prompts);
  ToolCommand vtex(std::string(sdk) + "/vtex.exe");
  vtex.AddWords(" -nopause").AddQuoted(source + "/flame.txt");
  ASSERT_EQ(ToolRunner(control).Run(vtex, {}).exitCode, 0);
  std::string vtf = game + "/materials/kwanim/flame.vtf";
  ASSERT_TRUE(std::filesystem::exists(vtf));

  std::filesystem::create_directories(dir.File("export"));
  test::CommandRun exported = test::RunKilnworks(
      {"vtf-export", vtf, dir.File("export/flame.png"), "--sdk", sdk, "--vtf2tga"},
      dir.File("config"));
  ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
  EXPECT_NE(exported.out.find("\nExported 3 frames: " + dir.File("export/flame000.png")),
            std::string::npos)
      << exported.out;
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_TRUE(test::LoadedImage(dir.File("export/flame00" + std::to_string(frame) + ".png"))
                    .Facts()
                    .loaded)
        << frame;
}

}  // namespace
}  // namespace kw
