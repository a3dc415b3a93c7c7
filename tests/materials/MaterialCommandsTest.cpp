// `kilnworks tga` and `kilnworks vtex` run as the person would run them: real images, the fake
// vtex.exe, a settings folder of their own; exit statuses 0, 1 and 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "materials/ImageFiles.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "support/UsageError.h"
#include "support/fake-tools/FakeToolRecord.h"

namespace kw {
namespace {

using test::CommandRun;

class MaterialCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  }
  std::string Image(const std::string& name, unsigned w, unsigned h) {
    std::string path = dir.File("art/" + name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(test::WriteImage(path, w, h, 24, [](unsigned x, unsigned) {
      return test::Uniform(static_cast<unsigned char>(x % 256), 0, 0);
    }));
    return path;
  }
  CommandRun Run(const std::vector<std::string>& args) {
    return test::RunKilnworks(args, dir.File("config"), {{"KW_FAKE_RECORD", record}});
  }

  // Must stay above record: members are initialised in the order they are declared, and record's
  // initialiser calls dir.File.
  test::TempDir dir;
  std::string record = dir.File("tools.record");
};

TEST_F(MaterialCommands, TgaConvertsEachImageAndPrintsTheLog) {
  std::string photo = Image("photo.jpg", 300, 200);
  std::string tile = Image("tile.png", 256, 128);
  std::filesystem::create_directories(dir.File("out"));

  CommandRun run = Run({"tga", photo, tile, "-o", dir.File("out")});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The whole of the standard output is compared, so the order of the images, the path line after
  // each conversion and the plain line ends are all fixed here.
  EXPECT_EQ(run.out, "Converting photo.jpg from JPEG to TGA\n" + dir.File("out") +
                         "/photo.tga\nConverting tile.png from PNG to TGA\n" + dir.File("out") +
                         "/tile.tga\n");
  // Only the photo's size is worth checking: 300 x 200 has to grow to 512 x 256, while the 256 x
  // 128 tile already has power-of-two sides.
  test::LoadedImage made(dir.File("out/photo.tga"));
  EXPECT_EQ(made.Facts().width, 512u);
  EXPECT_EQ(made.Facts().height, 256u);
}

TEST_F(MaterialCommands, TgaWithAlphaAndItsFailures) {
  std::string base = dir.File("art/base.tga");
  std::filesystem::create_directories(dir.File("art"));
  ASSERT_TRUE(test::WriteImage(base, 64, 64, 32,
                               [](unsigned, unsigned) { return test::Uniform(1, 2, 3, 255); }));
  std::string mask = Image("mask.png", 64, 64);
  std::filesystem::create_directories(dir.File("out"));

  CommandRun run = Run({"tga", base, "--alpha", mask, "-o", dir.File("out")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Replacing Alpha Channel in base.tga from mask.png\n"), std::string::npos);

  // A missing output folder is made, with its parents; one that cannot be made is a failure.
  run = Run({"tga", base, "-o", dir.File("missing/deeper")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("missing/deeper/base.tga")));
  // A file in the way, a name longer than a file name may be, a loop of links: a message and
  // exit 1, never an abort, and no TGA anywhere.
  dir.Write("a file", "in the way");
  std::filesystem::create_directory_symlink("loop", dir.File("loop"));
  for (const std::string& out :
       {dir.File("a file/out"), dir.File(std::string(300, 'a')), dir.File("loop/x")}) {
    run = Run({"tga", base, "-o", out});
    EXPECT_EQ(run.exitCode, 1) << out;
    EXPECT_EQ(run.err.rfind("tga: cannot create the output folder " + out + ": ", 0), 0u)
        << run.err;
    EXPECT_EQ(run.out, "");
  }

  for (std::vector<std::string> bad :
       std::vector<std::vector<std::string>>{{"tga", base},
                                             {"tga", "-o", dir.File("out")},
                                             {"tga", base, "-o"},
                                             {"tga", base, "-o", dir.File("out"), "--sharpen"},
                                             {"tga", base, "-o", dir.File("out"), "--alpha"}}) {
    const CommandRun refused = Run(bad);
    EXPECT_EQ(refused.exitCode, 2) << bad.back();
    EXPECT_TRUE(test::IsUsageErrorOf(refused.err, "tga")) << refused.err;
  }
}

// One base name twice in a batch made one TGA (and one material) of the last image alone; such a
// batch is refused whole, naming the images, before anything is converted or compiled.
TEST_F(MaterialCommands, TgaRefusesImagesThatWouldShareATgaName) {
  std::string png = Image("a.png", 8, 8);
  std::string jpg = Image("a.jpg", 8, 8);
  std::string sub = Image("sub/A.png", 8, 8);
  std::string other = Image("b.png", 8, 8);
  CommandRun run = Run({"tga", png, jpg, sub, other, "-o", dir.File("out")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(png + ", " + jpg + " and " + sub + " would all become a.tga"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("out")));
}

// A backslash is a character of a Linux file name: the image is found, its TGA keeps the name.
TEST_F(MaterialCommands, TgaKeepsABackslashInAFileName) {
  std::string image = Image("wall\\old.png", 8, 8);
  CommandRun run = Run({"tga", image, "-o", dir.File("out")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("out/wall\\old.tga"))) << run.out;
}

class VtexCommand : public MaterialCommands {
 protected:
  void SetUp() override {
    MaterialCommands::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the set-up
    // here would carry on for a test that is already skipped.
    if (IsSkipped()) return;
    tools = test::FakeToolsDir();
    if (tools.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: the fake vtex.exe is needed";
    game = dir.File("Game");
    // The two parent folders the tests name with --materials: props lies under models, walls
    // directly under materialsrc.
    std::filesystem::create_directories(game + "/materialsrc/models/props");
    std::filesystem::create_directories(game + "/materialsrc/walls");
  }
  std::string tools, game;
};

TEST_F(VtexCommand, RunsTheCompileLoopWithTheFlagsOverTheSettings) {
  std::string one = Image("one.png", 16, 16);
  std::string two = Image("two.png", 16, 16);
  std::string bump = Image("wood_n.jpg", 16, 16);

  CommandRun run = Run({"vtex", one, two, "--materials", "props", "--shader", "UnlitGeneric",
                        "--normal", bump, "--sdk", tools, "--game", game});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<test::FakeToolRun> runs = test::ReadFakeToolRecord(record);
  // Per row a run for the material and one for the normal map alone.
  ASSERT_EQ(runs.size(), 4u);
  std::string out = game + "/materialsrc/models/props/";
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-nopause", "-shader", "UnlitGeneric",
                                                    "-vmtparam", "$bumpmap", "models\\props/wood_n",
                                                    "-vmtparam", "$model", "1", out + "one.tga"}));
  EXPECT_EQ(runs[1].args, (std::vector<std::string>{"-nopause", out + "wood_n.tga"}));
  EXPECT_EQ(runs[2].args[9], out + "two.tga");
  EXPECT_TRUE(std::filesystem::exists(out + "wood_n.txt"));  // vtex makes it a normal map
  EXPECT_EQ(run.out.rfind("vtex options: --materials \"props\" --shader \"UnlitGeneric\" "
                          "--model-textures --normal \"" +
                              bump +
                              "\"\n"
                              "Material Output Dir: props\nRunning VTEX on " +
                              one + "\n",
                          0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("Converting wood_n.jpg from JPEG to TGA\n"), std::string::npos);
  EXPECT_NE(run.out.find("VTEX COMPLETED !\nRunning VTEX on " + two + "\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(game + "/materials/models/props/two.vtf"));
}

// With --map-textures both the models folder and the $model parameter drop out, leaving
// $translucent as the only parameter. No shader is given, so VertexLitGeneric is expected, and
// without a normal map there is a single run.
TEST_F(VtexCommand, MapTexturesAndTranslucentChangeTheFolderAndParameters) {
  std::string one = Image("one.png", 16, 16);

  CommandRun run = Run({"vtex", one, "--materials", "walls", "--map-textures", "--translucent",
                        "--sdk", tools, "--game", game});

  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<test::FakeToolRun> runs = test::ReadFakeToolRecord(record);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args,
            (std::vector<std::string>{"-nopause", "-shader", "VertexLitGeneric", "-vmtparam",
                                      "$translucent", "1", game + "/materialsrc/walls/one.tga"}));
}

// What the page last held (a normal map, an envmap with its tint, translucency) never reaches a
// command-line run: only its options do, and the envmap tint goes to vtex as a vector.
TEST_F(VtexCommand, UsesOnlyItsOptionsNotThePagesSavedMaps) {
  std::string one = Image("one.png", 16, 16);
  std::string saved = Image("saved_n.png", 16, 16);
  std::filesystem::create_directories(dir.File("config/Brackenset"));
  std::ofstream(dir.File("config/Brackenset/kilnworks.ini"))
      << "[Kilnworks]\nHasNormal=1\nNormal%20Map=" << saved
      << "\nEnvMap=1\nEnvmap%20Tint=1 0 0\nTransparency=1\nShader=UnlitGeneric\nModel%20Path=0\n";
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> args;  // of the run after "-nopause"
    std::string used;
  };
  const std::string out = game + "/materialsrc/models/props/";
  const Case cases[] = {
      {{},
       {"-shader", "VertexLitGeneric", "-vmtparam", "$model", "1", out + "one.tga"},
       "vtex options: --materials \"props\" --shader \"VertexLitGeneric\" --model-textures\n"},
      {{"--envmap", "--envmap-tint", ".8 .8 1"},
       {"-shader", "VertexLitGeneric", "-vmtparam", "$model", "1", "-vmtparam", "$envmap",
        "env_cubemap", "-vmtparam", "$envmaptint", "[.8 .8 1]", out + "one.tga"},
       "vtex options: --materials \"props\" --shader \"VertexLitGeneric\" --model-textures "
       "--envmap --envmap-tint \".8 .8 1\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    std::filesystem::remove(record);
    std::vector<std::string> args = {"vtex",  one,   "--materials", "props",
                                     "--sdk", tools, "--game",      game};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CommandRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind(c.used, 0), 0u) << run.out;
    std::vector<test::FakeToolRun> runs = test::ReadFakeToolRecord(record);
    ASSERT_EQ(runs.size(), 1u);  // no second run for a normal map
    std::vector<std::string> expected = {"-nopause"};
    expected.insert(expected.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(runs[0].args, expected);
    EXPECT_EQ(run.out.find("saved_n"), std::string::npos);
  }
}

TEST_F(VtexCommand, RefusesRowsThatWouldMakeOneMaterial) {
  std::string png = Image("wall.png", 16, 16);
  std::string jpg = Image("wall.jpg", 16, 16);
  CommandRun run = Run({"vtex", png, jpg, "--materials", "props", "--sdk", tools, "--game", game});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(png + " and " + jpg + " would all become wall.tga"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("Compiled"), std::string::npos);
  EXPECT_TRUE(test::ReadFakeToolRecord(record).empty());
}

TEST_F(VtexCommand, FailuresAndBadArguments) {
  std::string one = Image("one.png", 16, 16);
  CommandRun run =
      Run({"vtex", one, "--materials", "props", "--sdk", dir.File("nosdk"), "--game", game});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("VTEX ERROR: Command " + dir.File("nosdk") + "/vtex.exe not found.\n"),
            std::string::npos)
      << run.err;

  const struct {
    std::vector<std::string> args;
    std::string problem;
  } bad[] = {
      {{"vtex"}, "needs IMAGE [MORE ...]"},
      {{"vtex", one, "--shader"}, "--shader needs a value (NAME)"},
      {{"vtex", one, "--bogus"}, "unknown option --bogus"},
      {{"vtex", one, "--time-limit", "1.5"},
       "--time-limit takes a whole number from 0 to 2147483, not \"1.5\""},
      {{"vtex", one, "--translucent", "--glow", one},
       "--translucent and --glow exclude each other"},
      {{"vtex", one, "--map-textures", "--model-textures"},
       "--map-textures and --model-textures exclude each other"},
  };
  for (const auto& c : bad) {
    const CommandRun refused = Run(c.args);
    EXPECT_EQ(refused.exitCode, 2) << c.args.back();
    EXPECT_EQ(refused.err, test::UsageErrorText("vtex", c.problem));
  }
  EXPECT_TRUE(test::ReadFakeToolRecord(record).empty());
}

}  // namespace
}  // namespace kw
