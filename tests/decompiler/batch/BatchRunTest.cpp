// Running a batch: a failing model among good ones, resuming with skip-existing, the same files
// whatever the thread count, and the report's two formats.
#include <gtest/gtest.h>

#include <functional>

#include "decompiler/batch/BatchFixture.h"
#include "decompiler/batch/BatchReport.h"
#include "decompiler/batch/BatchRun.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

class BatchRunTest : public ::testing::Test {
 protected:
  // Models "m0".."m<count-1>" in folder "game/models", each with a mesh of its own name;
  // `damage` runs before the folder is searched.
  std::vector<BatchModel> Models(int count, const std::function<void()>& damage = {}) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "m" + std::to_string(i);
      WriteEntries(dir, "game",
                   ModelEntries("models/" + name, BuildModelFiles(BatchModelDescription(name))));
    }
    if (damage) damage();
    return ExpandBatchInputs({dir.File("game")}).models;
  }
  BatchOptions Options(unsigned threads = 0) const {
    BatchOptions options;
    options.outputFolder = dir.File("out");
    options.threads = threads;
    return options;
  }
  TempDir dir;
};

TEST_F(BatchRunTest, AFailingModelStopsNoOther) {
  std::vector<BatchModel> models = Models(3, [&] {
    dir.Write("game/models/m1.mdl", "not a model");  // too short for a header
    fs::remove(dir.File("game/models/m2.dx90.vtx"));
  });
  std::vector<size_t> ended;
  const std::vector<BatchOutcome> outcomes = RunBatch(
      models, Options(2), [&](size_t, const BatchOutcome&, size_t n) { ended.push_back(n); });
  EXPECT_EQ(ended, (std::vector<size_t>{1, 2, 3}));
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].verdict, BatchVerdict::Decompiled) << outcomes[0].reason;
  EXPECT_GE(outcomes[0].files, 3);  // QC, mesh, animation
  EXPECT_EQ(outcomes[0].bytes, [&] {
    int64_t bytes = 0;
    for (const auto& [name, text] : FilesUnder(dir.File("out/models/m0"))) bytes += text.size();
    return bytes;
  }());
  EXPECT_EQ(outcomes[1].verdict, BatchVerdict::Failed);
  EXPECT_NE(outcomes[1].reason.find("Unable to load model"), std::string::npos);
  EXPECT_EQ(outcomes[2].verdict, BatchVerdict::Failed);
  // Without its strip file the model still gives its QC, skeleton and animations, and fails.
  EXPECT_NE(outcomes[2].reason.find("the meshes were missing"), std::string::npos)
      << outcomes[2].reason;
  EXPECT_TRUE(fs::exists(dir.File("out/models/m2/hollowcast.qc")));
  EXPECT_FALSE(fs::exists(dir.File("out/models/m1")));  // nothing written: no empty folder

  const std::vector<ReasonGroup> groups = GroupFailures(outcomes);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].models.size(), 1u);
}

// A folder that holds the QC (written last) and no half-written file is left as it is; one a
// stopped run left (no QC, or a temporary beside it) is decompiled again.
TEST_F(BatchRunTest, SkipExistingLeavesOnlyCompleteOutput) {
  struct Case {
    const char* name;
    bool qc;
    bool temporary;
    BatchVerdict expected;
  };
  const Case cases[] = {
      {"complete", true, false, BatchVerdict::Skipped},
      {"no QC", false, false, BatchVerdict::Decompiled},
      {"a temporary left", true, true, BatchVerdict::Decompiled},
      {"nothing there", false, false, BatchVerdict::Decompiled},
  };
  const std::vector<BatchModel> models = Models(1);
  for (const Case& c : cases) {
    fs::remove_all(dir.File("out"));
    if (std::string(c.name) != "nothing there") {
      dir.Write("out/models/m0/m0.smd", "old");
      if (c.qc) dir.Write("out/models/m0/hollowcast.qc", "old");
      if (c.temporary) dir.Write("out/models/m0/idle.smd.kwtmp999999_1", "half");
    }
    BatchOptions options = Options(1);
    options.skipExisting = true;
    const BatchOutcome outcome = RunBatch(models, options, {})[0];
    EXPECT_EQ(outcome.verdict, c.expected) << c.name;
    const std::string smd = ReadFile(dir.File("out/models/m0/m0.smd"));
    EXPECT_EQ(smd == "old", c.expected == BatchVerdict::Skipped) << c.name;
  }
}

// The thread count decides who writes, never what is written.
TEST_F(BatchRunTest, TheSameFilesWhateverTheThreadCount) {
  const std::vector<BatchModel> models = Models(6);
  std::map<std::string, std::string> first;
  for (unsigned threads : {1u, 3u, 16u}) {
    fs::remove_all(dir.File("out"));
    for (const BatchOutcome& o : RunBatch(models, Options(threads), {}))
      EXPECT_EQ(o.verdict, BatchVerdict::Decompiled) << o.reason;
    const std::map<std::string, std::string> files = FilesUnder(dir.File("out"));
    EXPECT_EQ(files.size(), 6u * 3u) << threads;
    if (first.empty())
      first = files;
    else
      EXPECT_EQ(files, first) << threads << " threads";
  }
}

// A stop asked while the first model runs: it ends stopped, and no later model is started.
TEST_F(BatchRunTest, AStopLeavesTheModelsNotStarted) {
  const std::vector<BatchModel> models = Models(4);
  BatchOptions options = Options(1);
  int asked = 0;
  options.stopRequested = [&] { return ++asked > 1; };
  const std::vector<BatchOutcome> outcomes = RunBatch(models, options, {});
  size_t stopped = 0;
  for (const BatchOutcome& o : outcomes)
    if (o.verdict == BatchVerdict::Stopped) ++stopped;
  EXPECT_EQ(stopped, 4u);
  EXPECT_LE(FilesUnder(dir.File("out")).size(), 2u);  // at most the first model's mesh
  EXPECT_FALSE(fs::exists(dir.File("out/models/m3")));
}

TEST(BatchReport, WritesEveryModelAsJsonOrCsv) {
  std::vector<BatchModel> models(2);
  models[0].name = "models/a.mdl";
  models[0].source = "pak_dir.vpk";
  models[0].folder = "models/a";
  models[1].name = "models/b \"q\",x.mdl";
  models[1].folder = "models/b";
  std::vector<BatchOutcome> outcomes(2);
  outcomes[0] = {BatchVerdict::Decompiled, "", 0.25, 6, 1234};
  outcomes[1] = {BatchVerdict::Failed, "Unable to load vertices file: b.vtx", 0.0005, 0, 0};
  EXPECT_EQ(BatchReportText(models, outcomes, ReportFormat::Csv),
            "model,source,folder,verdict,reason,seconds,files,bytes\n"
            "models/a.mdl,pak_dir.vpk,models/a,decompiled,,0.250,6,1234\n"
            "\"models/b \"\"q\"\",x.mdl\",,models/b,FAILED,Unable to load vertices file: "
            "b.vtx,0.001,0,0\n");
  EXPECT_EQ(BatchReportText(models, outcomes, ReportFormat::Json),
            "{\n  \"models\": [\n"
            "    {\"model\": \"models/a.mdl\", \"source\": \"pak_dir.vpk\", \"folder\": "
            "\"models/a\", \"verdict\": \"decompiled\", \"reason\": \"\", \"seconds\": 0.250, "
            "\"files\": 6, \"bytes\": 1234},\n"
            "    {\"model\": \"models/b \\\"q\\\",x.mdl\", \"source\": \"\", \"folder\": "
            "\"models/b\", \"verdict\": \"FAILED\", \"reason\": \"Unable to load vertices file: "
            "b.vtx\", \"seconds\": 0.001, \"files\": 0, \"bytes\": 0}\n  ]\n}\n");

  const struct {
    const char* path;
    std::optional<ReportFormat> format;
  } formats[] = {{"r.json", ReportFormat::Json},
                 {"R.CSV", ReportFormat::Csv},
                 {"r.txt", std::nullopt},
                 {"json", std::nullopt}};
  for (const auto& f : formats) EXPECT_EQ(ReportFormatOf(f.path), f.format) << f.path;

  TempDir dir;
  ASSERT_TRUE(WriteBatchReport(dir.File("r.csv"), models, outcomes).ok());
  EXPECT_EQ(ReadFile(dir.File("r.csv")), BatchReportText(models, outcomes, ReportFormat::Csv));
  EXPECT_FALSE(WriteBatchReport(dir.File("r.txt"), models, outcomes).ok());
  EXPECT_FALSE(fs::exists(dir.File("r.txt")));
}

TEST(BatchReport, GroupsFailuresByTheKindOfTheirReason) {
  std::vector<BatchOutcome> outcomes(5);
  outcomes[0] = {BatchVerdict::Failed, "Unable to load vertices file: a.vtx"};
  outcomes[1] = {BatchVerdict::Decompiled};
  outcomes[2] = {BatchVerdict::Failed, "Unable to load model"};
  outcomes[3] = {BatchVerdict::Failed, "Unable to load vertices file: b.vtx"};
  outcomes[4] = {BatchVerdict::Failed, "Unable to load model; m.mdl: the file holds 3 bytes"};
  const std::vector<ReasonGroup> groups = GroupFailures(outcomes);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].kind, "Unable to load vertices file");
  EXPECT_EQ(groups[0].models, (std::vector<size_t>{0, 3}));
  EXPECT_EQ(groups[1].kind, "Unable to load model");
  EXPECT_EQ(groups[1].models, (std::vector<size_t>{2, 4}));
}

}  // namespace
}  // namespace kw::test
