// Opt-in, with the SDK's own tools: every image kind of the conversion table, converted into a
// scratch game's materialsrc tree, compiles with the real vtex.exe into a VTF of the TGA's size,
// and vtf2tga.exe reads each back at that size; the normal map's VTF carries the normal-map flag
// and no other does. KILNWORKS_SDK names the folder of vtex.exe and vtf2tga.exe (started through
// wine), KILNWORKS_GAME a game folder whose gameinfo.txt the scratch game copies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/JobControl.h"
#include "materials/ImageConversion.h"
#include "materials/ImageKinds.h"
#include "materials/NormalMapSettings.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "tools/ToolCommand.h"
#include "tools/ToolRunner.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kNormalMapFlag = 0x80;
constexpr int kDxtTolerance = 8;

struct VtfHeader {
  bool read = false;
  unsigned width = 0, height = 0;
  uint32_t flags = 0;
};

// Width and height at offsets 16 and 18 (16-bit), the flags at 20 (32-bit), little-endian.
VtfHeader ReadVtfHeader(const std::string& path) {
  std::string bytes = test::ReadFile(path);
  VtfHeader header;
  if (bytes.size() < 24 || bytes.compare(0, 4, std::string("VTF\0", 4)) != 0) return header;
  auto at = [&](size_t offset, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
      value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
    return value;
  };
  header = {true, at(16, 2), at(18, 2), at(20, 4)};
  return header;
}

std::string ToolOutput(const std::string& sdk, const char* tool,
                       const std::vector<std::string>& words, test::RecordingPrompts& prompts) {
  ToolCommand command(sdk + "/" + tool);
  command.AddWords(" -nopause");
  for (const std::string& word : words) {
    if (word.rfind("-", 0) == 0)
      command.AddWords(" " + word);
    else
      command.AddQuoted(word);
  }
  std::string output;
  InlineJobControl control(prompts);
  ToolRunner(control).Run(command, [&](std::string_view chunk) { output.append(chunk); });
  return output;
}

// "vtf format: DXT1" -> "DXT1".
std::string VtfFormatIn(const std::string& output) {
  size_t at = output.find("vtf format: ");
  if (at == std::string::npos) return "?";
  at += 12;
  return output.substr(at, output.find_first_of("\r\n", at) - at);
}

struct Row {
  std::string name;
  const test::ImageKind* kind;
  std::string sourceFile;
  bool normalMap;
  std::string tga;
};

TEST(RealVtex, CompilesEveryImageKindAndTheNormalMapFlagArrives) {
  const char* sdkVariable = std::getenv("KILNWORKS_SDK");
  const char* gameVariable = std::getenv("KILNWORKS_GAME");
  if (!sdkVariable || !*sdkVariable)
    GTEST_SKIP() << "KILNWORKS_SDK is not set: set it to the folder of vtex.exe and vtf2tga.exe";
  if (!gameVariable || !*gameVariable)
    GTEST_SKIP() << "KILNWORKS_GAME is not set: set it to a game folder with a gameinfo.txt";
  std::string sdk = sdkVariable;
  ASSERT_TRUE(fs::exists(sdk + "/vtex.exe")) << sdk;
  ASSERT_TRUE(fs::exists(sdk + "/vtf2tga.exe")) << sdk;
  ASSERT_TRUE(fs::exists(std::string(gameVariable) + "/gameinfo.txt")) << gameVariable;

  test::TempDir dir;
  std::string game = dir.File("game");
  fs::create_directories(game);
  fs::copy_file(std::string(gameVariable) + "/gameinfo.txt", game + "/gameinfo.txt");
  // Not made here: the first conversion creates it inside the game folder.
  std::string folder = game + "/materialsrc/kwkinds";
  fs::create_directories(dir.File("src"));
  fs::create_directories(dir.File("back"));

  std::vector<Row> rows;
  for (const test::ImageKind& kind : test::ImageKinds())
    rows.push_back({kind.name, &kind, kind.file, false, {}});
  // The 48-bit PNG is the usual normal map: compiled as one, it must carry the flag.
  for (const test::ImageKind& kind : test::ImageKinds())
    if (std::string(kind.name) == "FortyEightBitPng")
      rows.push_back({"NormalMapFortyEightBitPng", &kind, "wall_n.png", true, {}});

  test::RecordingPrompts prompts;
  std::vector<std::string> tgas;
  for (Row& row : rows) {
    std::string source = dir.File("src/" + row.sourceFile);
    ASSERT_TRUE(test::MakeSource(*row.kind, source)) << row.name;
    std::string mask = dir.File("src/mask_" + row.name + ".png");
    ASSERT_TRUE(test::MakeMask(mask, row.kind->width, row.kind->height));
    std::string log;
    row.tga = row.kind->alphaSource ? ConvertToTgaWithAlpha(prompts, source, mask, folder, log)
                                    : ConvertToTga(prompts, source, folder, log);
    ASSERT_FALSE(row.tga.empty()) << row.name << ": " << log;
    if (row.normalMap) {
      ASSERT_TRUE(WriteNormalMapSettings(row.tga, log)) << log;
    }
    tgas.push_back(row.tga);
  }
  std::string vtexOutput = ToolOutput(sdk, "vtex.exe", tgas, prompts);
  ASSERT_TRUE(prompts.prompts.empty()) << prompts.prompts[0].text;

  std::printf("| kind | source | TGA | VTF | VTF format | normal flag | vtf2tga TGA |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string stem = fs::path(row.tga).stem().string();
    std::string vtf = game + "/materials/kwkinds/" + stem + ".vtf";
    VtfHeader header = ReadVtfHeader(vtf);
    ASSERT_TRUE(header.read) << vtf << "\n" << vtexOutput;
    EXPECT_EQ(header.width, row.kind->tgaWidth);
    EXPECT_EQ(header.height, row.kind->tgaHeight);
    EXPECT_EQ((header.flags & kNormalMapFlag) != 0, row.normalMap);

    std::string back = dir.File("back/" + stem);
    std::string exported = ToolOutput(sdk, "vtf2tga.exe", {"-i", vtf, "-o", back}, prompts);
    test::LoadedImage image(back + ".tga");
    test::ImageFacts facts = image.Facts();
    EXPECT_TRUE(facts.loaded) << exported;
    EXPECT_EQ(facts.width, row.kind->tgaWidth);
    EXPECT_EQ(facts.height, row.kind->tgaHeight);
    // The picture survives too (a one-colour VTF would not): DXT keeps a uniform area's colour
    // to within the 5-6-5 steps of its end points. A normal map's colours are vectors that vtex
    // normalises, so they are not compared.
    for (const test::Probe& probe : row.normalMap ? std::vector<test::Probe>{} : row.kind->probes) {
      test::Pixel got = image.At(probe.x, probe.y);
      SCOPED_TRACE(testing::Message() << "pixel " << probe.x << "," << probe.y);
      EXPECT_NEAR(got.r, probe.expected.r, kDxtTolerance + row.kind->tolerance);
      EXPECT_NEAR(got.g, probe.expected.g, kDxtTolerance + row.kind->tolerance);
      EXPECT_NEAR(got.b, probe.expected.b, kDxtTolerance + row.kind->tolerance);
      if (row.kind->tgaBpp == 32) {
        EXPECT_NEAR(got.a, probe.expected.a, kDxtTolerance);
      }
    }
    std::printf("| %s | %s %ux%u | %ux%u %u-bit | %ux%u | %s | %s | %ux%u |\n", row.name.c_str(),
                row.sourceFile.c_str(), row.kind->width, row.kind->height, row.kind->tgaWidth,
                row.kind->tgaHeight, row.kind->tgaBpp, header.width, header.height,
                VtfFormatIn(exported).c_str(), (header.flags & kNormalMapFlag) ? "yes" : "no",
                facts.width, facts.height);
  }
}

}  // namespace
}  // namespace kw
