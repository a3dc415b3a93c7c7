// The decompile job: its log, its messages and where it stops, over models built by the test
// model writer.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "decompiler/format/StudioHeader.h"
#include "decompiler/job/DecompileOptions.h"
#include "decompiler/job/DecompileRun.h"

namespace kw::test {
namespace {

ModelDescription SmallModel() {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.textures = {{"skin"}};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  d.bodyParts = {
      MdlBodyPart{.name = "body", .models = {MdlModel{.name = "body", .meshes = {mesh}}}}};
  return d;
}

TEST(DecompileJob, LogsEachStepAndEndsWithTheCompletionLine) {
  std::filesystem::path before = std::filesystem::current_path();
  DecompileRun run(SmallModel());
  EXPECT_TRUE(run.result.Succeeded());
  // The log is compared whole, so an added, missing or reordered message fails here. The QC and
  // the SMD are logged with the output folder in front, the idle animation by its bare name.
  EXPECT_EQ(run.Log(), "Loaded model " + run.mdlPath + "\r\nLoaded Vertices " +
                           run.dir.File("model.dx90.vtx") + "\r\nCreating " + run.out() +
                           "/hollowcast.qc\r\nCreating " + run.out() +
                           "/body.smd\r\nCreating hollowcast_idle.smd\r\n"
                           "\r\nCompleted Dumping Model!\r\n");
  EXPECT_EQ(std::filesystem::current_path(), before);  // files land without a change of folder
}

TEST(DecompileJob, FailuresBeforeTheQcStopTheJobWithTheirMessage) {
  struct Case {
    const char* what;
    std::function<void(DecompileRun&)> spoil;
    std::function<std::string(const DecompileRun&)> text;
    const char* title;
    bool modelLogged;
  } cases[] = {
      {"empty model path", [](DecompileRun& r) { r.mdlPath.clear(); },
       [](const DecompileRun&) { return std::string("Unable to load model"); }, "Error", false},
      {"missing model file", [](DecompileRun& r) { r.mdlPath = r.dir.File("none.mdl"); },
       [](const DecompileRun&) { return std::string("Unable to load model"); }, "Error", false},
      {"output folder missing", [](DecompileRun& r) { std::filesystem::remove_all(r.out()); },
       [](const DecompileRun& r) {
         const std::string qc = r.out() + "/hollowcast.qc";
         return "Unable to open qc file \"" + qc + "\" (Unable to create " + qc +
                ": No such file or directory)";
       },
       "File Error", true},
  };
  for (const Case& c : cases) {
    DecompileRun run;
    run.Write(SmallModel());
    c.spoil(run);
    run.Run();
    ASSERT_EQ(run.prompts.prompts.size(), 1u) << c.what;
    EXPECT_EQ(run.prompts.prompts[0].text, c.text(run)) << c.what;
    EXPECT_EQ(run.prompts.prompts[0].title, c.title) << c.what;
    EXPECT_EQ(run.prompts.prompts[0].icon, PromptIcon::Error) << c.what;
    EXPECT_EQ(run.Log().rfind("Loaded model ", 0) == 0, c.modelLogged) << c.what << run.Log();
    EXPECT_EQ(run.Log().find("Completed Dumping Model!"), std::string::npos) << c.what;
    EXPECT_FALSE(run.result.completed) << c.what;
    EXPECT_FALSE(run.Exists("body.smd")) << c.what;
  }
}

TEST(DecompileJob, ADamagedTableIsNamedAndTheJobIsNoCleanSuccess) {
  DecompileRun run;
  run.Write(SmallModel());
  std::vector<uint8_t> image;
  {
    std::string bytes = ReadFile(run.mdlPath);
    image.assign(bytes.begin(), bytes.end());
  }
  // A sequence table far beyond the end of the file.
  Patch<int32_t>(image, offsetof(StudioHeader, sequenceCount), 1);
  // The small model has no sequences, so the count is raised to 1 as well to give the table an
  // entry to read. The offset is close to the largest positive int32, far past the few bytes of
  // this file.
  Patch<int32_t>(image, offsetof(StudioHeader, sequenceOffset), 0x7fff0000);
  run.dir.Write("model.mdl", std::string(image.begin(), image.end()));
  run.Run();

  // The flags are separate: completed says that the job reached its end, while a problem counted
  // on the way is enough to make Succeeded() false.
  EXPECT_TRUE(run.result.completed);  // what could be written was written
  EXPECT_TRUE(run.Exists("body.smd"));
  EXPECT_GT(run.result.problems, 0);
  EXPECT_FALSE(run.result.Succeeded());
  EXPECT_NE(run.Log().find("sequence"), std::string::npos) << run.Log();
}

TEST(DecompileJob, AModelWithoutBodyPartsNeedsNoStripFile) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.animations = {MdlAnimation{.name = "idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle"}};
  DecompileRun run(d);
  EXPECT_TRUE(run.result.Succeeded()) << run.Log();
  EXPECT_EQ(run.Log().find("Loaded Vertices"), std::string::npos);
  std::string qc = run.Qc();
  // The match has to be at position 0: $cd and $modelname open the QC, in that order and with
  // nothing before them.
  EXPECT_EQ(qc.rfind(Crlf("$cd \"" + run.out() + "\"\n$modelname \"test/model.mdl\"\n"), 0), 0u);
  EXPECT_EQ(qc.find("$model \""), std::string::npos);
  EXPECT_NE(qc.find("$sequence idle \"idle\""), std::string::npos);
  EXPECT_TRUE(run.Exists("idle.smd"));
}

// A stop is honoured between animation files: the files not yet written are skipped, and the
// QC, which would name them, is not left behind (an earlier one would stay whole).
TEST(DecompileJob, AStopSkipsTheAnimationsStillToComeAndWritesNoQc) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  // Four animations leave room on both sides of the stop: some are written before it and some are
  // still to come.
  for (const char* name : {"a1", "a2", "a3", "a4"}) {
    d.animations.push_back(MdlAnimation{.name = name, .frameCount = 2});
    d.sequences.push_back(MdlSequence{.label = name});
  }
  DecompileRun run;
  run.Write(d);
  int asked = 0;
  // The callback says no twice and yes from the third question on. The job is called directly
  // because the callback has to be passed in its parameters, so the outcome is in the local result
  // and not in run.result.
  DecompileJobParams params{run.mdlPath, run.out(), 0, [&] { return ++asked > 2; }};
  DecompileJobResult result = RunDecompileJob(params, run.log, run.prompts);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.Succeeded());
  // The first and last files are checked but not a2 and a3, so the test does not depend on exactly
  // when the job asks.
  EXPECT_TRUE(run.Exists("a1.smd"));
  EXPECT_FALSE(run.Exists("a4.smd"));
  EXPECT_FALSE(run.Exists("hollowcast.qc"));
  EXPECT_EQ(run.Log().find("Completed Dumping Model!"), std::string::npos);
}

// Having no sequence must not cut the QC short: the model, material folder and surface property
// are still expected, followed by a sequence for the made-up idle. Its SMD must exist too, since
// the QC refers to it.
TEST(DecompileJob, AModelWithoutSequencesKeepsItsSectionsAndGetsAnIdle) {
  ModelDescription d = SmallModel();
  d.cdTextures = {"models/props/"};
  DecompileRun run(d);
  const std::string qc = run.Qc();
  EXPECT_NE(qc.find("$model \"body\" \"body.smd\""), std::string::npos);
  EXPECT_NE(qc.find(Crlf("$cdmaterials \"models/props/\"\n")), std::string::npos) << qc;
  EXPECT_NE(qc.find(Crlf("$surfaceprop \"default\"\n")), std::string::npos) << qc;
  EXPECT_NE(qc.find(Crlf("$sequence idle \"hollowcast_idle\" fps 30\n")), std::string::npos) << qc;
  EXPECT_TRUE(run.Exists("hollowcast_idle.smd"));
}

TEST(DecompileOptions, CheckBoxesStoredValuesAndJobBits) {
  // In the stored value, 2 stands for noWeights, 4 for keepRotations and 8 for exactFrames, so 6 =
  // 2 + 4 sets the first two. A stored 1 sets neither of them, and 7 = 1 + 2 + 4 leaves
  // exactFrames off.
  EXPECT_FALSE(ChecksFromCheckBoxSettings(1).noWeights);
  EXPECT_FALSE(ChecksFromCheckBoxSettings(1).keepRotations);
  EXPECT_TRUE(ChecksFromCheckBoxSettings(6).noWeights);
  EXPECT_TRUE(ChecksFromCheckBoxSettings(6).keepRotations);
  EXPECT_TRUE(ChecksFromCheckBoxSettings(2).noWeights);
  EXPECT_FALSE(ChecksFromCheckBoxSettings(2).keepRotations);
  EXPECT_EQ(CheckBoxSettingsFromChecks({true, false}), 2);
  EXPECT_EQ(CheckBoxSettingsFromChecks({false, true}), 4);
  // Job options use other bits than the stored value: the first two checks together give 3 here,
  // but are stored as 6. The two numbers must not be passed in place of each other.
  EXPECT_EQ(JobOptionsFromChecks({true, true}), 3);
  EXPECT_EQ(JobOptionsFromChecks({false, true}), kDecompileKeepRotations);
  EXPECT_TRUE(ChecksFromCheckBoxSettings(8).exactFrames);
  EXPECT_FALSE(ChecksFromCheckBoxSettings(7).exactFrames);
  EXPECT_EQ(CheckBoxSettingsFromChecks({false, false, true}), 8);
  EXPECT_EQ(JobOptionsFromChecks({false, false, true}), kDecompileExactFrames);
}

}  // namespace
}  // namespace kw::test
