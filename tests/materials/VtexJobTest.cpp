// The vtex job through our fake vtex.exe: the command line for each combination of material
// options (as shown and as the tool receives it), the conversions it makes first, the missing
// tool, and the compile loop over the list rows.
#include "materials/VtexJob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageFiles.h"
#include "materials/MaterialCompile.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/FormatToolOutput.h"

namespace kw {
namespace {

using test::RecordingPrompts;
using test::TempDir;

TEST(MaterialRelativeName, NamesTheMapBelowMaterialsrcWithoutExtension) {
  struct Case {
    const char* path;
    const char* folder;
    const char* expected;
  } cases[] = {
      {"/art/any/wood_n.jpg", "\\materialsrc\\models\\props", "models\\props/wood_n"},
      {"C:\\art\\glow.tga", "\\materialsrc\\walls", "walls/glow"},
      {"/art/plain", "\\materialsrc\\models\\", "models\\/plain"},
      {"/art/shine.v2.png", "\\materialsrc\\my.dir", "my.dir/shine.v2"},
      {"/art/noext", "\\materialsrc\\my.dir", "my.dir/noext"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaterialRelativeName(c.path, c.folder), c.expected) << c.path;
}

// Remembers what the job showed.
class RecordingLogView : public VtexLogView {
 public:
  void BeginRun() override {
    ++runs;
    text.clear();
  }
  ToolProgress* Progress() override { return nullptr; }
  void ShowText(const std::string& shown) override { text = shown; }
  void EndRun(const std::string& shown) override { text = shown; }

  int runs = 0;
  std::string text;
};

// A scratch game folder, the fake tools as the SDK, and a record file for this test alone.
class VtexFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk = test::FakeToolsDir();
    if (sdk.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: the fake vtex.exe is needed";
    game = dir.File("Game");
    std::filesystem::create_directories(game + "/materialsrc/models/props");
    std::filesystem::create_directories(game + "/materialsrc/walls");
    record = dir.File("vtex.record");
    setenv("KW_FAKE_RECORD", record.c_str(), 1);
    settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk);
    settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, game);
  }
  void TearDown() override { unsetenv("KW_FAKE_RECORD"); }

  std::string Image(const std::string& name, unsigned w = 16, unsigned h = 16) {
    std::string path = dir.File("art/" + name);
    std::filesystem::create_directories(dir.File("art"));
    EXPECT_TRUE(test::WriteImage(path, w, h, 32, [](unsigned x, unsigned y) {
      return test::Uniform(x * 10, y * 10, 50, 200);
    }));
    return path;
  }

  std::vector<test::FakeToolRun> Runs() const { return test::ReadFakeToolRecord(record); }

  TempDir dir;
  std::string sdk;
  std::string game;
  std::string record;
  MemorySettingsStore settings;
  RecordingPrompts prompts;
  RecordingLogView view;
};

// One combination of options: what the command line must read after the tool path. "{out}"
// stands for the TGA folder (the game's materialsrc folder of the case).
struct CommandCase {
  const char* what;
  std::function<void(VtexJob&)> setUp;
  const char* expectedArguments;
};

class VtexCommandLine : public VtexFixture, public ::testing::WithParamInterface<CommandCase> {};

std::string Expand(std::string text, const std::string& out) {
  for (size_t at = text.find("{out}"); at != std::string::npos; at = text.find("{out}"))
    text.replace(at, 5, out);
  return text;
}

// The words the tool must receive for a shown command line: blanks split, quotes group.
std::vector<std::string> SplitLikeTheTool(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

TEST_P(VtexCommandLine, IsBuiltInOrderAndReachesTheTool) {
  const CommandCase& c = GetParam();
  VtexJob job;
  job.baseImage = Image("wall.png");
  job.materialSourceFolder = "\\materialsrc\\models\\props";
  job.options.modelsPrefix = true;
  job.options.shader = "VertexLitGeneric";
  c.setUp(job);
  for (std::string* map : {&job.normalMap, &job.glowMap, &job.specularMap})
    if (!map->empty()) *map = Image(*map, 8, 8);
  std::string out =
      game + (job.options.modelsPrefix ? "/materialsrc/models/props" : "/materialsrc/walls");

  VtexJobResult result = RunVtexJob(job, settings, prompts, view);

  std::string tool = sdk + "/vtex.exe";
  std::string expected = Expand(c.expectedArguments, out);
  EXPECT_EQ(result.commandLine, tool + expected);
  EXPECT_TRUE(result.ran);
  EXPECT_TRUE(prompts.prompts.empty());
  std::vector<test::FakeToolRun> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].args, SplitLikeTheTool(expected));
  EXPECT_EQ(view.runs, 1);
  EXPECT_EQ(view.text, result.text);
  EXPECT_EQ(result.text.rfind(result.log + result.commandLine + "\r\n", 0), 0u);
  EXPECT_NE(result.text.find("vtex: " + out + "/wall.tga"), std::string::npos) << result.text;
}

INSTANTIATE_TEST_SUITE_P(
    Options, VtexCommandLine,
    ::testing::Values(
        CommandCase{"plain", [](VtexJob&) {},
                    " -nopause -shader VertexLitGeneric -vmtparam $model 1 \"{out}/wall.tga\""},
        CommandCase{"map texture, translucent, no shader",
                    [](VtexJob& j) {
                      j.materialSourceFolder = "\\materialsrc\\walls";
                      j.options.modelsPrefix = false;
                      j.options.shader.clear();
                      j.options.translucent = true;
                    },
                    " -nopause -vmtparam $translucent 1 \"{out}/wall.tga\""},
        CommandCase{"normal map value models\\props/wood_n",
                    [](VtexJob& j) { j.normalMap = "wood_n.jpg"; },
                    " -nopause -shader VertexLitGeneric -vmtparam $bumpmap "
                    "\"models\\props/wood_n\" -vmtparam $model 1 \"{out}/wall.tga\" "
                    "\"{out}/wood_n.tga\""},
        CommandCase{"glow in the base alpha",
                    [](VtexJob& j) {
                      j.glowMap = "glow.png";
                      j.options.glowMap = true;
                      j.options.glowInBaseAlpha = true;
                    },
                    " -nopause -shader VertexLitGeneric -vmtparam $model 1 -vmtparam $selfillum 1 "
                    "\"{out}/wall.tga\""},
        CommandCase{"glow as $selfillumtexture",
                    [](VtexJob& j) {
                      j.glowMap = "glow.png";
                      j.options.glowMap = true;
                    },
                    " -nopause -shader VertexLitGeneric -vmtparam $model 1 -vmtparam "
                    "$selfillumtexture \"models\\props/glow\" \"{out}/wall.tga\" "
                    "\"{out}/glow.tga\""},
        CommandCase{"specular without masks, envmap off",
                    [](VtexJob& j) { j.specularMap = "shine.png"; },
                    " -nopause -shader VertexLitGeneric -vmtparam $model 1 -vmtparam $envmapmask "
                    "\"models\\props/shine\" \"{out}/wall.tga\" \"{out}/shine.tga\""},
        CommandCase{"envmap with base mask and its values",
                    [](VtexJob& j) {
                      j.specularMap = "shine.png";
                      j.options.envMap = true;
                      j.options.baseAlphaEnvMask = true;
                      j.options.contrast = "1 0.5 0.5";
                      j.options.saturation = ".8";
                      j.options.tint = "2";
                    },
                    " -nopause -shader VertexLitGeneric -vmtparam $model 1 -vmtparam $envmap "
                    "env_cubemap -vmtparam $basealphaenvmapmask 1 -vmtparam $envmapcontrast "
                    "\"1 0.5 0.5\" -vmtparam $envmapsaturation \".8\" -vmtparam $envmaptint 2 "
                    "\"{out}/wall.tga\""},
        CommandCase{"envmap with normal and illum masks, glow in base alpha",
                    [](VtexJob& j) {
                      j.normalMap = "bump.png";
                      j.glowMap = "glow.png";
                      j.options.glowMap = true;
                      j.options.glowInBaseAlpha = true;
                      j.options.envMap = true;
                      j.options.normalAlphaEnvMask = true;
                      j.options.selfIllumAlphaEnvMask = true;
                    },
                    " -nopause -shader VertexLitGeneric -vmtparam $bumpmap \"models\\props/bump\" "
                    "-vmtparam $model 1 -vmtparam $selfillum 1 -vmtparam $envmap env_cubemap "
                    "-vmtparam $normalmapalphaenvmapmask 1 \"{out}/wall.tga\" "
                    "\"{out}/bump.tga\""},
        CommandCase{"illum mask with glow as its own texture",
                    [](VtexJob& j) {
                      j.glowMap = "glow.png";
                      j.options.glowMap = true;
                      j.options.envMap = true;
                      j.options.selfIllumAlphaEnvMask = true;
                    },
                    " -nopause -shader VertexLitGeneric -vmtparam $model 1 -vmtparam $envmap "
                    "env_cubemap -vmtparam $selfillum_envmapmask_alpha 1 -vmtparam "
                    "$selfillumtexture \"models\\props/glow\" \"{out}/wall.tga\" "
                    "\"{out}/glow.tga\""}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
      return "case" + std::to_string(info.index);
    });

TEST_F(VtexFixture, ConversionsRunInOrderAndGlowGoesIntoTheBaseAlpha) {
  VtexJob job;
  job.baseImage = Image("wall.png", 300, 200);
  job.normalMap = Image("bump.png");
  job.glowMap = Image("glow.png");
  job.specularMap = Image("shine.png");
  job.materialSourceFolder = "\\materialsrc\\models\\props";
  job.options.glowMap = true;
  job.options.glowInBaseAlpha = true;

  VtexJobResult result = RunVtexJob(job, settings, prompts, view);

  EXPECT_EQ(result.log,
            "Converting bump.png from PNG to TGA\r\n"
            "Converting glow.png from PNG to TGA\r\n"
            "Converting shine.png from PNG to TGA\r\n"
            "Converting wall.png from PNG to TGA\r\n"
            "Replacing Alpha Channel in wall.png from glow.png\r\n");
  std::string out = game + "/materialsrc/models/props";
  EXPECT_EQ(result.images.glow, out + "/glow.tga");
  EXPECT_TRUE(std::filesystem::exists(out + "/glow.tga"));
  test::LoadedImage base(result.images.base);
  EXPECT_EQ(base.Facts().width, 512u);
  EXPECT_EQ(base.Facts().height, 256u);
  EXPECT_TRUE(std::filesystem::exists(game + "/materials/models/props/wall.vtf"));
}

TEST_F(VtexFixture, AnImageThatIsAlreadyTheTgaIsPassedUnderItsRealName) {
  std::string tga = game + "/materialsrc/walls/Brick.TGA";
  ASSERT_TRUE(
      test::WriteImage(tga, 4, 4, 24, [](unsigned, unsigned) { return test::Uniform(1, 2, 3); }));
  VtexJob job;
  job.baseImage = tga;
  job.materialSourceFolder = "\\materialsrc\\WALLS";

  VtexJobResult result = RunVtexJob(job, settings, prompts, view);

  EXPECT_EQ(result.log,
            "WARNING, Source and destination files are the same, file is not checked\r\n");
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_EQ(Runs()[0].args.back(), tga);
}

TEST_F(VtexFixture, MissingToolIsToldAfterTheConversions) {
  settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, dir.File("nosdk"));
  VtexJob job;
  job.baseImage = Image("wall.png");
  job.materialSourceFolder = "\\materialsrc\\walls";

  VtexJobResult result = RunVtexJob(job, settings, prompts, view);

  EXPECT_FALSE(result.toolFound);
  EXPECT_TRUE(std::filesystem::exists(game + "/materialsrc/walls/wall.tga"));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Command " + dir.File("nosdk") +
                                         "/vtex.exe not found.\r\nPlease set correct HL2 SDK "
                                         "path using configure button");
  EXPECT_EQ(prompts.prompts[0].title, "VTEX ERROR");
  EXPECT_EQ(view.runs, 0);
  EXPECT_TRUE(Runs().empty());
}

TEST_F(VtexFixture, LongToolLinesAreBrokenAfterColumnEightyAndNothingIsDropped) {
  std::string longLine(30, 'a');
  for (int i = 0; i < 5; ++i) longLine += " word" + std::to_string(i) + std::string(20, 'b');
  setenv("KW_FAKE_SCRIPT", ("out:" + longLine + "\\r\\n;repeat:400:0123456789\\r\\n").c_str(), 1);
  VtexJob job;
  job.baseImage = Image("wall.png");
  job.materialSourceFolder = "\\materialsrc\\walls";

  VtexJobResult result = RunVtexJob(job, settings, prompts, view);
  unsetenv("KW_FAKE_SCRIPT");

  EXPECT_NE(result.text.find(longLine.substr(0, 80)), std::string::npos);
  EXPECT_EQ(result.text.find(longLine), std::string::npos) << "the long line is not broken";
  // 400 lines of 12 bytes: far beyond the 4096 bytes of the original buffer, all of it shown.
  size_t count = 0;
  for (size_t at = result.text.find("0123456789\r\n"); at != std::string::npos;
       at = result.text.find("0123456789\r\n", at + 1))
    ++count;
  EXPECT_EQ(count, 400u);
}

TEST_F(VtexFixture, CompileRunsOneJobPerRowInOrderWithItsProgressLines) {
  MaterialPageSettings values;
  values.materialsDir = "props";
  values.materials = {Image("one.png"), Image("two.png"), Image("three.png")};
  std::string lines;

  MaterialCompileResult result = RunMaterialCompile(values, settings, prompts, view,
                                                    [&](std::string_view line) { lines += line; });

  EXPECT_EQ(result.jobs, 3);
  EXPECT_EQ(result.failedJobs, 0);
  std::vector<test::FakeToolRun> runs = Runs();
  ASSERT_EQ(runs.size(), 3u);
  std::string out = game + "/materialsrc/models/props/";
  EXPECT_EQ(runs[0].args.back(), out + "one.tga");
  EXPECT_EQ(runs[1].args.back(), out + "two.tga");
  EXPECT_EQ(runs[2].args.back(), out + "three.tga");
  EXPECT_NE(view.text.find("three.tga"), std::string::npos);
  EXPECT_EQ(view.text.find("two.tga"), std::string::npos);
  EXPECT_EQ(lines,
            "Material Output Dir: props\r\n"
            "Running VTEX on " +
                values.materials[0] +
                "\r\nVTEX COMPLETED !\r\n"
                "Running VTEX on " +
                values.materials[1] +
                "\r\nVTEX COMPLETED !\r\n"
                "Running VTEX on " +
                values.materials[2] + "\r\nVTEX COMPLETED !\r\n\r\n");
}

TEST_F(VtexFixture, EmptyDirectoryIsWarnedAboutAndCancelStopsBeforeAnyJob) {
  MaterialPageSettings values;
  values.materials = {Image("one.png")};
  prompts.answers = {PromptAnswer::Cancel};
  std::string lines;

  MaterialCompileResult result = RunMaterialCompile(values, settings, prompts, view,
                                                    [&](std::string_view line) { lines += line; });

  EXPECT_TRUE(result.cancelled);
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text,
            "No material output directory specified.\r\nDo you want materials in "
            "materials/models dir ?");
  EXPECT_EQ(prompts.prompts[0].buttons, PromptButtons::OkCancel);
  EXPECT_EQ(lines, "");
  EXPECT_TRUE(Runs().empty());
}

TEST(MakeVtexJob, TakesMapsOnlyWhereTheirBoxIsTicked) {
  MaterialPageSettings values;
  values.materialsDir = "props";
  values.modelsPrefix = false;
  values.normalMap = "n.png";
  values.glowMap = "g.png";
  values.envmap.specularMap = "s.png";
  VtexJob job = MakeVtexJob(values, "base.png");
  EXPECT_EQ(job.materialSourceFolder, "\\materialsrc\\props");
  EXPECT_EQ(job.normalMap, "");
  EXPECT_EQ(job.glowMap, "");
  EXPECT_EQ(job.specularMap, "s.png");
  EXPECT_FALSE(job.options.glowInBaseAlpha);

  values.hasNormalMap = values.hasGlowMap = true;
  values.modelsPrefix = true;
  job = MakeVtexJob(values, "base.png");
  EXPECT_EQ(job.materialSourceFolder, "\\materialsrc\\models\\props");
  EXPECT_EQ(job.normalMap, "n.png");
  EXPECT_EQ(job.glowMap, "g.png");
  EXPECT_TRUE(job.options.glowInBaseAlpha);
  values.selfIllumTexture = true;
  EXPECT_FALSE(MakeVtexJob(values, "base.png").options.glowInBaseAlpha);
}

}  // namespace
}  // namespace kw
