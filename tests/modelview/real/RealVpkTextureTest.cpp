// A material and its texture packed by the real vpk.exe into the game folder's pak01_dir.vpk
// give the view that texture. Opt in: KILNWORKS_SDK names the folder of vpk.exe (run through
// wine).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "modelview/GameTextures.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "textures/VtfWriter.h"

namespace kw {
namespace {

std::string GreenVtf() {
  vtf::RgbaImage image;
  image.width = image.height = 16;
  for (int i = 0; i < 16 * 16; ++i) image.pixels.insert(image.pixels.end(), {20, 210, 30, 255});
  vtf::VtfWriteSettings settings;
  settings.format = vtf::ImageFormat::RGBA8888;
  Result<std::vector<uint8_t>> bytes = vtf::WriteVtf({image}, settings);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(RealVpkTexture, TheTexturePackedByVpkExeIsFound) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  if (!sdk || !*sdk || !std::filesystem::exists(std::string(sdk) + "/vpk.exe"))
    GTEST_SKIP() << "KILNWORKS_SDK is not set (or has no vpk.exe): no real VPK to read";
  test::TempDir dir;
  dir.Write("game/pak01/materials/models/props/crate.vmt",
            "\"VertexLitGeneric\" { \"$basetexture\" \"models/props/crate_colour\" }");
  dir.Write("game/pak01/materials/models/props/crate_colour.vtf", GreenVtf());
  const int status = test::RunProgram(std::string(sdk) + "/vpk.exe", {"-M", dir.File("game/pak01")},
                                      dir.File("vpk.log"));
  ASSERT_EQ(status, 0) << test::ReadFile(dir.File("vpk.log"));
  ASSERT_TRUE(std::filesystem::exists(dir.File("game/pak01_dir.vpk")));
  std::filesystem::remove_all(dir.File("game/pak01"));  // only the archive is left to find it in

  GameTextures textures(dir.File("game"));
  // The model names its folder in its own letter case; vpk.exe stores paths in lower case.
  std::optional<TextureImage> image = textures.BaseTexture("Crate", {"Models\\Props\\"});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16);
  ASSERT_GE(image->rgba.size(), 3u);
  EXPECT_EQ(image->rgba[0], 20);
  EXPECT_EQ(image->rgba[1], 210);
  EXPECT_EQ(image->rgba[2], 30);
}

}  // namespace
}  // namespace kw
