// The vtex job through our fake vtex.exe: the command line for each combination of material
// options (as shown and as the tool receives it), the conversions it makes first, the missing
// tool, and the compile loop over the list rows.
#include "materials/VtexJob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/JobControl.h"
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

TEST(MaterialVector, SeveralNumbersGetBrackets) {
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {{".8 .8 1", "[.8 .8 1]"},
               {"  1 0.5 0.5 ", "[1 0.5 0.5]"},
               {"1\t1\t1", "[1\t1\t1]"},
               {"[1 0.5 0.5]", "[1 0.5 0.5]"},
               {"{255 128 0}", "{255 128 0}"},
               {".5", ".5"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(MaterialVector(c.typed), c.written) << c.typed;
}

// The name is the folder without its leading \materialsrc\, then a forward slash, then the file
// name without its last extension. So /art/shine.v2.png in \materialsrc\my.dir gives
// my.dir/shine.v2: only .png goes, and the dot in the folder is left alone. A trailing backslash
// on the folder is kept, which gives models\/plain.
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

// What one row's job gave: its verdict and the log text it sent.
struct RowRun {
  JobVerdict verdict;
  std::string text;
  std::string progress;  // what a compile handed its progress-line callback
};

// A scratch game folder, the fake tools as the SDK, and a record file for this test alone.
class VtexFixture : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here and the test body is not run, but TearDown still is; unsetting a
  // variable that was not set does no harm there.
  void SetUp() override {
    sdk = test::FakeToolsDir();
    if (sdk.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: the fake vtex.exe is needed";
    game = dir.File("Game");
    // Both target folders the tests convert into are made beforehand, one for jobs with the models
    // prefix and one for those without.
    std::filesystem::create_directories(game + "/materialsrc/models/props");
    std::filesystem::create_directories(game + "/materialsrc/walls");
    record = dir.File("vtex.record");
    // Set in this process's environment, which the tool inherits when the job starts it. The
    // record lies in the test's own scratch folder, so the runs counted are this test's alone.
    setenv("KW_FAKE_RECORD", record.c_str(), 1);
    settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk);
    settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, game);
  }
  void TearDown() override { unsetenv("KW_FAKE_RECORD"); }

  std::string Image(const std::string& name, unsigned w = 16, unsigned h = 16) {
    std::string path = dir.File("art/" + name);
    std::filesystem::create_directories(dir.File("art"));
    // Ramps of red and green that start over every 26 pixels (the images go up to 300 wide).
    EXPECT_TRUE(test::WriteImage(path, w, h, 32, [](unsigned x, unsigned y) {
      return test::Uniform(test::Channel(x * 10 % 260), test::Channel(y * 10 % 260), 50, 200);
    }));
    return path;
  }

  // Reads the record file anew at each call, so it has to be called after the job whose runs are
  // wanted, and it lists the runs of all jobs in the test so far.
  std::vector<test::FakeToolRun> Runs() const { return test::ReadFakeToolRecord(record); }

  RowRun RunRow(const VtexJob& job) {
    InlineJobControl control(prompts);
    JobVerdict verdict = RunVtexJob(job, LocateVtex(settings), control);
    return {verdict, control.output(), {}};
  }

  RowRun RunCompile(const MaterialPageSettings& values) {
    InlineJobControl control(prompts);
    JobVerdict verdict = MaterialCompileWork(values, LocateVtex(settings))(control);
    return {verdict, control.output(), control.progress()};
  }

  TempDir dir;
  std::string sdk;
  std::string game;
  std::string record;
  MemorySettingsStore settings;
  RecordingPrompts prompts;
};

// One combination of options: what the command line must read after the tool path. "{out}"
// stands for the TGA folder (the game's materialsrc folder of the case).
struct CommandCase {
  const char* what;
  // Changes a job that already has the defaults of the test. Maps are given as bare file names
  // here, and the test turns them into real files afterwards.
  std::function<void(VtexJob&)> setUp;
  // Starts with a blank because it is joined straight onto the tool path.
  const char* expectedArguments;
};

// Each combination is a test of its own with a fresh SetUp, so its record holds only the runs of
// that one job.
class VtexCommandLine : public VtexFixture, public ::testing::WithParamInterface<CommandCase> {};

std::string Expand(std::string text, const std::string& out) {
  // Searches from the start again after each replacement and ends when no mark is left, which
  // needs a folder name that does not itself contain the mark. The 5 below is the length of {out}.
  for (size_t at = text.find("{out}"); at != std::string::npos; at = text.find("{out}"))
    text.replace(at, 5, out);
  return text;
}

// The words the tool must receive for a shown command line: blanks split, quotes group.
std::vector<std::string> SplitLikeTheTool(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // any tells that a word has begun, which an empty word alone cannot: a pair of quotes with
  // nothing between them is an empty argument, while two blanks in a row are none. For the text -a
  // "b c" "" the words are -a, then b c, then an empty one.
  bool quoted = false, any = false;
  for (char c : text) {
    // Quotes only switch the grouping and are left out of the word. Backslashes are ordinary
    // characters here, so models\props/wood_n comes through whole.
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
  // The last word has no blank after it to close it.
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
  // After the defaults, so that a case can take them back, and before the map files are made,
  // since the case is what names them.
  c.setUp(job);
  // Each bare name becomes the path of an 8 by 8 image that can really be converted. An empty name
  // stays empty, which is how a job says it has no such map.
  for (std::string* map : {&job.normalMap, &job.glowMap, &job.specularMap})
    if (!map->empty()) *map = Image(*map, 8, 8);
  // The case that clears modelsPrefix also moves its source folder to walls, so the flag is enough
  // to tell where the TGAs go.
  std::string out =
      game + (job.options.modelsPrefix ? "/materialsrc/models/props" : "/materialsrc/walls");

  RowRun row = RunRow(job);

  std::string tool = sdk + "/vtex.exe";
  // The base texture's run carries the material's parameters; the companion maps (the TGAs
  // after the base) get a run of their own with none, so that vtex makes no material for them.
  std::string arguments = Expand(c.expectedArguments, out);
  const std::string baseTga = "\"" + out + "/wall.tga\"";
  // Cuts the expected text just behind the base TGA, which every case must therefore name. For the
  // wood_n case the first part runs from -nopause to the quoted wall.tga, and the companions are a
  // blank and the quoted wood_n.tga. Where nothing follows the base, companions is empty and one
  // run is expected.
  std::string expected = arguments.substr(0, arguments.find(baseTga) + baseTga.size());
  std::string companions = arguments.substr(expected.size());
  EXPECT_TRUE(row.verdict.Succeeded()) << row.verdict.Line();
  EXPECT_TRUE(prompts.prompts.empty());
  std::vector<test::FakeToolRun> runs = Runs();
  // An ASSERT, since the lines below index the runs.
  ASSERT_EQ(runs.size(), companions.empty() ? 1u : 2u);
  EXPECT_EQ(runs[0].args, SplitLikeTheTool(expected));
  if (!companions.empty()) {
    // The companions already begin with a blank, so they can follow -nopause directly. No -shader
    // and no -vmtparam may show up in this run.
    EXPECT_EQ(runs[1].args, SplitLikeTheTool(" -nopause" + companions));
    EXPECT_NE(row.text.find(tool + " -nopause" + companions + "\r\n"), std::string::npos);
  }
  // The conversion lines, then the command line as shown, then the tool's output.
  size_t commandAt = row.text.find(tool + expected + "\r\n");
  ASSERT_NE(commandAt, std::string::npos) << row.text;
  // A conversion line that is missing fails here as well: find then gives npos, which is larger
  // than any position.
  EXPECT_LT(row.text.find("Converting wall.png from PNG to TGA\r\n"), commandAt) << row.text;
  EXPECT_GT(row.text.find("vtex: " + out + "/wall.tga"), commandAt) << row.text;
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
                      j.options.tint = ".8 .8 1";
                    },
                    " -nopause -shader VertexLitGeneric -vmtparam $model 1 -vmtparam $envmap "
                    "env_cubemap -vmtparam $basealphaenvmapmask 1 -vmtparam $envmapcontrast "
                    "\"1 0.5 0.5\" -vmtparam $envmapsaturation \".8\" -vmtparam $envmaptint "
                    "\"[.8 .8 1]\" "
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
    [](const ::testing::TestParamInfo<CommandCase>& item) {
      return "case" + std::to_string(item.index);
    });

// The maps are converted in the order normal, glow, specular, and the base comes last. The glow
// can then be put into the base's alpha, and vtex starts only when every file is in place.
TEST_F(VtexFixture, ConversionsRunInOrderAndGlowGoesIntoTheBaseAlpha) {
  VtexJob job;
  job.baseImage = Image("wall.png", 300, 200);
  job.normalMap = Image("bump.png");
  job.glowMap = Image("glow.png");
  job.specularMap = Image("shine.png");
  job.materialSourceFolder = "\\materialsrc\\models\\props";
  job.options.glowMap = true;
  job.options.glowInBaseAlpha = true;

  RowRun row = RunRow(job);

  // rfind with position 0 can match only at the very start, so a result of 0 means the log begins
  // with this text and leaves no room for a line before or between. The other tests use the same
  // form.
  EXPECT_EQ(row.text.rfind("Converting bump.png from PNG to TGA\r\n"
                           "Converting glow.png from PNG to TGA\r\n"
                           "Converting shine.png from PNG to TGA\r\n"
                           "Converting wall.png from PNG to TGA\r\n"
                           "Replacing Alpha Channel in wall.png from glow.png\r\n"
                           "Writing " +
                               game + "/materialsrc/models/props/bump.txt with \"normal 1\"\r\n" +
                               sdk + "/vtex.exe",
                           0),
            0u)
      << row.text;
  std::string out = game + "/materialsrc/models/props";
  // The glow map keeps its own TGA even though vtex is not given it in this mode.
  EXPECT_TRUE(std::filesystem::exists(out + "/glow.tga"));
  test::LoadedImage base(out + "/wall.tga");
  // Each side goes up to the next power of two: 300 becomes 512 and 200 becomes 256.
  EXPECT_EQ(base.Facts().width, 512u);
  EXPECT_EQ(base.Facts().height, 256u);
  // Written by the fake tool, so the run got as far as producing a texture.
  EXPECT_TRUE(std::filesystem::exists(game + "/materials/models/props/wall.vtf"));
}

// The job names the folder as WALLS while the disk has walls, and the file ends in .TGA. The
// source must still be recognised as its own destination, so that it is not converted onto itself,
// and vtex must get the spelling found on disk.
TEST_F(VtexFixture, AnImageThatIsAlreadyTheTgaIsPassedUnderItsRealName) {
  std::string tga = game + "/materialsrc/walls/Brick.TGA";
  ASSERT_TRUE(
      test::WriteImage(tga, 4, 4, 24, [](unsigned, unsigned) { return test::Uniform(1, 2, 3); }));
  VtexJob job;
  job.baseImage = tga;
  job.materialSourceFolder = "\\materialsrc\\WALLS";

  RowRun row = RunRow(job);

  EXPECT_EQ(
      row.text.rfind("WARNING, Source and destination files are the same, file is not checked\r\n" +
                         sdk + "/vtex.exe",
                     0),
      0u);
  ASSERT_EQ(Runs().size(), 1u);
  // The path as created, with walls and Brick.TGA, not one put together from the job's folder and
  // a lower case extension.
  EXPECT_EQ(Runs()[0].args.back(), tga);
}

TEST_F(VtexFixture, MissingToolIsToldAfterTheConversions) {
  // Replaces the folder that SetUp wrote. This works because RunRow locates the tool only when it
  // is called.
  settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, dir.File("nosdk"));
  VtexJob job;
  job.baseImage = Image("wall.png");
  job.materialSourceFolder = "\\materialsrc\\walls";

  RowRun row = RunRow(job);

  EXPECT_EQ(row.verdict.Line(), "FAILED: vtex.exe was not found");
  // The TGA is there although the tool is not: the conversions do not wait for the tool to be
  // found.
  EXPECT_TRUE(std::filesystem::exists(game + "/materialsrc/walls/wall.tga"));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Command " + dir.File("nosdk") +
                                         "/vtex.exe not found.\r\nPlease set correct HL2 SDK "
                                         "path using configure button");
  EXPECT_EQ(prompts.prompts[0].title, "VTEX ERROR");
  // The whole log, compared exactly: the missing tool is told through the prompt and the verdict,
  // and no command line is logged for a tool that was not started.
  EXPECT_EQ(row.text, "Converting wall.png from PNG to TGA\r\n");
  EXPECT_TRUE(Runs().empty());
}

TEST_F(VtexFixture, LongToolLinesAreKeptWholeAndNothingIsDropped) {
  std::string longLine(30, 'a');
  for (int i = 0; i < 5; ++i) longLine += " word" + std::to_string(i) + std::string(20, 'b');
  setenv("KW_FAKE_SCRIPT", ("out:" + longLine + "\\r\\n;repeat:400:0123456789\\r\\n").c_str(), 1);
  VtexJob job;
  job.baseImage = Image("wall.png");
  job.materialSourceFolder = "\\materialsrc\\walls";

  RowRun row = RunRow(job);
  unsetenv("KW_FAKE_SCRIPT");

  EXPECT_NE(row.text.find(longLine + "\r\n"), std::string::npos) << "the long line is whole";
  // 400 lines of 12 bytes: far beyond a small log buffer, all of it shown.
  size_t count = 0;
  for (size_t at = row.text.find("0123456789\r\n"); at != std::string::npos;
       at = row.text.find("0123456789\r\n", at + 1))
    ++count;
  EXPECT_EQ(count, 400u);
}

TEST_F(VtexFixture, CompileRunsOneJobPerRowInOrderWithItsProgressLines) {
  MaterialPageSettings values;
  values.materialsDir = "props";
  values.materials = {Image("one.png"), Image("two.png"), Image("three.png")};
  RowRun compile = RunCompile(values);

  EXPECT_EQ(compile.verdict.Line(), "Compiled 3 materials");
  std::vector<test::FakeToolRun> runs = Runs();
  ASSERT_EQ(runs.size(), 3u);
  std::string out = game + "/materialsrc/models/props/";
  EXPECT_EQ(runs[0].args.back(), out + "one.tga");
  EXPECT_EQ(runs[1].args.back(), out + "two.tga");
  EXPECT_EQ(runs[2].args.back(), out + "three.tga");
  // Every row's log is kept, each after its progress line and before its verdict.
  std::string folder = "materials/models/props/";
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    std::string name = i == 0 ? "one" : i == 1 ? "two" : "three";
    size_t running = compile.text.find("Running VTEX on " + values.materials[i] + "\r\n", at);
    size_t tool = compile.text.find("vtex: " + out + name + ".tga", at);
    size_t verdict =
        compile.text.find("Compiled " + folder + name + ".vtf\r\nVTEX COMPLETED !\r\n", at);
    ASSERT_NE(running, std::string::npos) << compile.text;
    ASSERT_NE(tool, std::string::npos) << compile.text;
    ASSERT_NE(verdict, std::string::npos) << compile.text;
    EXPECT_LT(running, tool);
    EXPECT_LT(tool, verdict);
    at = verdict;
  }
  EXPECT_EQ(compile.text.rfind("Material Output Dir: props\r\n", 0), 0u);
  EXPECT_EQ(compile.text.substr(compile.text.size() - 4), "\r\n\r\n");
  // The progress lines are told apart, in order: none of a row's log or verdict among them.
  std::string progress = "Material Output Dir: props\r\n";
  for (const std::string& row : values.materials)
    progress += "Running VTEX on " + row + "\r\nVTEX COMPLETED !\r\n";
  EXPECT_EQ(compile.progress, progress + "\r\n");
}

TEST_F(VtexFixture, ARowWhoseImageCannotBeReadRunsNoVtexAndFailsTheCompile) {
  MaterialPageSettings values;
  values.materialsDir = "props";
  // The second row is a file with an image's name but plain text inside, so it fails in the
  // conversion. The good row before it accounts for the single run that is recorded.
  values.materials = {Image("good.png"), dir.Write("art/broken.png", "not an image")};
  RowRun compile = RunCompile(values);
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_EQ(compile.verdict.outcome, JobOutcome::Failed);
  // The verdict counts the failed rows against all rows, and one failure is enough to fail the
  // compile even though the other material was made.
  EXPECT_NE(compile.verdict.text.find("1 of 2 materials failed"), std::string::npos)
      << compile.verdict.text;
  EXPECT_NE(compile.text.find("FAILED: " + values.materials[1] +
                              " could not be converted; vtex was not run"),
            std::string::npos)
      << compile.text;
}

// vtex keeps a material that exists; with "Replace existing .vmt" it is written anew.
TEST_F(VtexFixture, AnExistingMaterialIsKeptUnlessItIsToBeReplaced) {
  VtexJob job;
  job.baseImage = Image("wall.png");
  job.materialSourceFolder = "\\materialsrc\\walls";
  std::filesystem::create_directories(game + "/materials/walls");
  // Spelled differently from the wall of the base image, so the file has to be found without
  // regard to case, and the log must name it as it is on disk.
  const std::string vmt = game + "/materials/walls/Wall.VMT";
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the job looks. The file is written again on each pass.
    std::ofstream(vmt) << "the person's own material";
    // Our fake vtex writes its .vmt whatever is there; the real one keeps it: only the removal
    // before the run is ours to check.
    setenv("KW_FAKE_WRITE_NOTHING", "1", 1);
    job.options.replaceVmt = replace;
    RowRun row = RunRow(job);
    unsetenv("KW_FAKE_WRITE_NOTHING");
    // With replace off the file must still exist, with replace on it must be gone; the next check
    // ties the log line to the same flag.
    EXPECT_EQ(std::filesystem::exists(vmt), !replace);
    EXPECT_EQ(row.text.find("Replacing " + vmt + "\r\n") != std::string::npos, replace) << row.text;
  }
}

// A row is compiled when this run wrote its texture, or when vtex said the texture is up to date
// (it skips a TGA that is not newer than its texture); an earlier run's texture alone does not
// count.
TEST_F(VtexFixture, ATextureVtexNeitherWroteNorFoundUpToDateFailsTheRow) {
  // What the tool prints is all that differs between the cases. The up to date line counts with
  // mixed slashes and another case in the name, but it has to name this very texture: wall2.vtf
  // says nothing about wall.vtf.
  struct Case {
    const char* what;
    std::string printed;
    const char* verdict;
  } cases[] = {
      {"nothing written", "TGA is bogus!\r\n", "FAILED: vtex wrote no materials/walls/wall.vtf"},
      {"up to date", "SUCCESS: " + game + "/materials\\walls/Wall.vtf is up-to-date\r\n",
       "Compiled materials/walls/wall.vtf"},
      {"another texture up to date",
       "SUCCESS: " + game + "/materials/walls/wall2.vtf is up-to-date\r\n",
       "FAILED: vtex wrote no materials/walls/wall.vtf"},
  };
  VtexJob job;
  job.baseImage = Image("wall.png");
  job.materialSourceFolder = "\\materialsrc\\walls";
  std::filesystem::create_directories(game + "/materials/walls");
  // Stays in place through all three cases because the fake tool is told to write nothing. A check
  // that only asked whether the file exists would pass every one of them.
  std::ofstream(game + "/materials/walls/wall.vtf") << "an earlier run's";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("KW_FAKE_OUTPUT_FILE", dir.Write("printed.txt", c.printed).c_str(), 1);
    setenv("KW_FAKE_WRITE_NOTHING", "1", 1);
    RowRun row = RunRow(job);
    // Unset after each run, for TearDown does not clear them and later tests need a fake tool that
    // writes its files.
    unsetenv("KW_FAKE_OUTPUT_FILE");
    unsetenv("KW_FAKE_WRITE_NOTHING");
    EXPECT_EQ(row.verdict.Line(), c.verdict);
  }
}

TEST_F(VtexFixture, EmptyDirectoryIsWarnedAboutAndCancelStopsBeforeAnyJob) {
  MaterialPageSettings values;
  values.materials = {Image("one.png")};
  // The one answer prepared. The second call below must not ask at all, which shows in the number
  // of prompts staying at 1.
  prompts.answers = {PromptAnswer::Cancel};
  EXPECT_FALSE(ConfirmMaterialDirectory(values, prompts));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text,
            "No material output directory specified.\r\nDo you want materials in "
            "materials/models dir ?");
  EXPECT_EQ(prompts.prompts[0].buttons, PromptButtons::OkCancel);
  // With a directory given the function says yes by itself, without a prompt.
  values.materialsDir = "props";
  EXPECT_TRUE(ConfirmMaterialDirectory(values, prompts));
  EXPECT_EQ(prompts.prompts.size(), 1u);
}

// The normal and glow maps keep their paths in the settings while their boxes are off, but the job
// must not see them. The specular map has no such box here and is taken whenever a path is set.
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
  // No glow map reaches the job, so there is nothing to put into the base alpha.
  EXPECT_FALSE(job.options.glowInBaseAlpha);

  values.hasNormalMap = values.hasGlowMap = true;
  values.modelsPrefix = true;
  job = MakeVtexJob(values, "base.png");
  EXPECT_EQ(job.materialSourceFolder, "\\materialsrc\\models\\props");
  EXPECT_EQ(job.normalMap, "n.png");
  EXPECT_EQ(job.glowMap, "g.png");
  // A ticked glow map goes into the base alpha unless it is to be a texture of its own, which the
  // last check switches on.
  EXPECT_TRUE(job.options.glowInBaseAlpha);
  values.selfIllumTexture = true;
  EXPECT_FALSE(MakeVtexJob(values, "base.png").options.glowInBaseAlpha);
}

}  // namespace
}  // namespace kw
