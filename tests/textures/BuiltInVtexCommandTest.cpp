// `kilnworks vtex --built-in` with no SDK folder at all: the texture and the material written
// under the game's materials folder, read back by our reader; without --built-in the same
// command asks for vtex.exe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "materials/ImageFiles.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "textures/VtfReader.h"

namespace kw {
namespace {

TEST(BuiltInVtexCommand, CompilesWithoutTheSdk) {
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  test::TempDir dir;
  std::string game = dir.File("game");
  std::filesystem::create_directories(game);
  std::string image = dir.File("art/wall.png");
  std::filesystem::create_directories(dir.File("art"));
  ASSERT_TRUE(test::WriteImage(image, 64, 32, 24, [](unsigned x, unsigned y) {
    return test::Uniform(test::Channel(x * 4), test::Channel(y * 8), 90);
  }));
  test::CommandRun run = test::RunKilnworks(
      {"vtex", image, "--materials", "brick", "--map-textures", "--shader", "LightmappedGeneric",
       "--built-in", "--game", game, "--sdk", dir.File("no-sdk")},
      dir.File("config"));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  Result<vtf::VtfTexture> vtf = vtf::ReadVtfFile(game + "/materials/brick/wall.vtf");
  ASSERT_TRUE(vtf.ok()) << vtf.error() << "\n" << run.out;
  EXPECT_EQ(vtf->info.format, vtf::ImageFormat::DXT1);
  EXPECT_EQ(vtf->info.width, 64u);
  std::ifstream vmt(game + "/materials/brick/wall.vmt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(vmt)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("\"LightmappedGeneric\"\r\n{\r\n\t\"$baseTexture\" \"brick/wall\"\r\n", 0),
            0u)
      << text;

  run = test::RunKilnworks({"vtex", image, "--materials", "brick", "--map-textures", "--game", game,
                            "--sdk", dir.File("no-sdk")},
                           dir.File("config"));
  EXPECT_EQ(run.exitCode, 1) << "the SDK's vtex is not there";
}

}  // namespace
}  // namespace kw
