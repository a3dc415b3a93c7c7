// Base textures from a game folder: a material found through the model's $cdmaterials folders,
// loose or in a VPK of the game folder, gives `kilnworks render` its texture's colour; a
// material or texture that is missing gives the checker. The provider itself: loose files win
// over archives, folders are tried in order, and a texture changed on disk is read again.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archives/writer/TestArchiveWriter.h"
#include "modelview/GameTextures.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"
#include "textures/VtfWriter.h"

namespace kw {
namespace {

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kGreen{20, 210, 30};
constexpr Rgb kBlue{20, 40, 220};

// One square of 16 x 16 pixels of one colour, as an uncompressed VTF.
std::string SolidVtf(Rgb colour) {
  vtf::RgbaImage image;
  image.width = image.height = 16;
  for (int i = 0; i < 16 * 16; ++i)
    image.pixels.insert(image.pixels.end(), {colour[0], colour[1], colour[2], 255});
  vtf::VtfWriteSettings settings;
  settings.format = vtf::ImageFormat::RGBA8888;
  Result<std::vector<uint8_t>> bytes = vtf::WriteVtf({image}, settings);
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string Vmt(const std::string& base) {
  return "\"VertexLitGeneric\"\n{\n  // the crate's picture\n  \"$baseTexture\" \"" + base +
         "\"\n}\n";
}

// A quad facing the camera of the render below, its material "Crate" in "models\props\".
test::ModelDescription TexturedQuad() {
  test::ModelDescription d;
  test::MdlMesh mesh;
  const std::array<Vec3f, 4> corners{Vec3f{0, 0, 0}, Vec3f{4, 0, 0}, Vec3f{4, 0, 4},
                                     Vec3f{0, 0, 4}};
  const std::array<std::array<float, 2>, 4> uvs{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  for (size_t i = 0; i < 4; ++i)
    mesh.vertices.push_back(test::MakeVertex(corners[i], {0, -1, 0}, uvs[i][0], uvs[i][1]));
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}};
  test::MdlModel model;
  model.meshes = {mesh};
  test::MdlBodyPart part;
  part.models = {model};
  d.bodyParts = {part};
  d.textures = {test::MdlTexture{"Crate"}};
  d.cdTextures = {"models\\other\\", "models\\props\\"};
  return d;
}

enum class Layout { Loose, InVpk, NoMaterial, NoTexture, NoBaseTexture };

// The game folder: the material and its texture where the case puts them.
void MakeGame(const test::TempDir& dir, Layout layout) {
  const std::string vmt = Vmt("models/props/crate_colour");
  const std::string vtf = SolidVtf(kGreen);
  switch (layout) {
    case Layout::Loose:
      dir.Write("game/materials/models/props/crate.vmt", vmt);
      dir.Write("game/materials/models/props/crate_colour.vtf", vtf);
      break;
    case Layout::InVpk: {
      std::filesystem::create_directories(dir.File("game"));
      dir.Write("game/pak01_dir.vpk",
                test::MakeTestVpk({{"materials/models/props/crate.vmt", vmt},
                                   {"materials/models/props/crate_colour.vtf", vtf}})
                    .directory);
      break;
    }
    case Layout::NoMaterial:
      dir.Write("game/materials/models/props/crate_colour.vtf", vtf);
      break;
    case Layout::NoTexture:
      dir.Write("game/materials/models/props/crate.vmt", vmt);
      break;
    case Layout::NoBaseTexture:
      dir.Write("game/materials/models/props/crate.vmt", "\"UnlitGeneric\" { \"$alpha\" 1 }");
      dir.Write("game/materials/models/props/crate_colour.vtf", vtf);
      break;
  }
}

struct TextureCase {
  const char* what;
  Layout layout;
  bool textured;  // the texture's green; else the checker's grey and magenta
};

class RenderedTexture : public testing::TestWithParam<TextureCase> {};

bool IsGreen(QRgb p) {
  return qGreen(p) > 2 * qRed(p) + 10 && qGreen(p) > 2 * qBlue(p) + 10;
}

TEST_P(RenderedTexture, ShowsTheTextureOrTheChecker) {
  const TextureCase& c = GetParam();
  test::TempDir dir;
  MakeGame(dir, c.layout);
  const std::string mdl = test::WriteModel(TexturedQuad(), dir.str());
  const std::string out = dir.File("out.png");
  test::CommandRun run = test::RunKilnworks(
      {"render", mdl, "-o", out, "--size", "64x64", "--angle", "-90,0", "--game", dir.File("game")},
      dir.str());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  QImage image(QString::fromStdString(out));
  ASSERT_EQ(image.width(), 64);
  // The quad fills the middle of the picture; count its green pixels there.
  int green = 0, covered = 0;
  for (int y = 24; y < 40; ++y)
    for (int x = 24; x < 40; ++x) {
      const QRgb p = image.pixel(x, y);
      covered += p != image.pixel(0, 0) ? 1 : 0;
      green += IsGreen(p) ? 1 : 0;
    }
  EXPECT_EQ(covered, 16 * 16) << c.what;
  if (c.textured)
    EXPECT_EQ(green, 16 * 16) << c.what;
  else
    EXPECT_EQ(green, 0) << c.what;
}

void PrintTo(const TextureCase& c, std::ostream* out) {
  *out << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderedTexture,
    testing::Values(TextureCase{"loose in the game folder", Layout::Loose, true},
                    TextureCase{"in a VPK of the game folder", Layout::InVpk, true},
                    TextureCase{"material missing", Layout::NoMaterial, false},
                    TextureCase{"texture missing", Layout::NoTexture, false},
                    TextureCase{"material without base texture", Layout::NoBaseTexture, false}),
    [](const testing::TestParamInfo<TextureCase>& param) {
      std::string name;
      for (const char* p = param.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

Rgb FirstPixel(const std::optional<TextureImage>& image) {
  if (!image || image->rgba.size() < 3) return {0, 0, 0};
  return {image->rgba[0], image->rgba[1], image->rgba[2]};
}

TEST(GameTextures, LooseFileWinsOverTheArchiveAndFoldersGoInOrder) {
  test::TempDir dir;
  dir.Write("game/materials/b/crate.vmt", Vmt("b/blue"));
  dir.Write("game/materials/b/blue.vtf", SolidVtf(kBlue));
  dir.Write("game/pak01_dir.vpk", test::MakeTestVpk({{"materials/b/crate.vmt", Vmt("b/green")},
                                                     {"materials/b/green.vtf", SolidVtf(kGreen)},
                                                     {"materials/a/crate.vmt", Vmt("b/green")}})
                                      .directory);
  GameTextures textures(dir.File("game"));
  EXPECT_EQ(FirstPixel(textures.BaseTexture("crate", {"b\\"})), kBlue);
  // The first folder holding the material wins, even from the archive.
  EXPECT_EQ(FirstPixel(textures.BaseTexture("crate", {"a/", "b/"})), kGreen);
  EXPECT_EQ(FirstPixel(textures.BaseTexture("CRATE", {"missing/", "B"})), kBlue);
  EXPECT_FALSE(textures.BaseTexture("crate", {"missing/"}));
  // A name that climbs out of the materials folder finds nothing outside it.
  dir.Write("outside.vmt", Vmt("b/blue"));
  EXPECT_FALSE(textures.BaseTexture("../../outside", {""}));
}

TEST(GameTextures, ATextureChangedOnDiskIsReadAgain) {
  test::TempDir dir;
  dir.Write("game/materials/m/crate.vmt", Vmt("m/crate"));
  const std::string vtf = dir.Write("game/materials/m/crate.vtf", SolidVtf(kGreen));
  GameTextures textures(dir.File("game"));
  EXPECT_EQ(FirstPixel(textures.BaseTexture("crate", {"m/"})), kGreen);
  const auto before = std::filesystem::last_write_time(vtf);
  dir.Write("game/materials/m/crate.vtf", SolidVtf(kBlue));
  std::filesystem::last_write_time(vtf, before + std::chrono::seconds(5));
  EXPECT_EQ(FirstPixel(GameTextures(dir.File("game")).BaseTexture("crate", {"m/"})), kBlue);
  EXPECT_EQ(FirstPixel(textures.BaseTexture("crate", {"m/"})), kBlue);
}

TEST(GameTextures, VmtBaseTextureReadsTheKeyInAnyForm) {
  struct Case {
    const char* text;
    const char* base;
  };
  for (const Case& c :
       {Case{"\"LightmappedGeneric\" { \"$basetexture\" \"a/b\" }", "a/b"},
        Case{"VertexLitGeneric\n{\n$BaseTexture models\\crate\n}", "models\\crate"},
        Case{"x { // $basetexture commented\n \"$bumpmap\" \"n\" }", ""},
        Case{"x { \"$basetexture\" { } }", ""}, Case{"x { \"$basetexture2\" \"a\" }", ""}})
    EXPECT_EQ(VmtBaseTexture(c.text), c.base) << c.text;
}

}  // namespace
}  // namespace kw
