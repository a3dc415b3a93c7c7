// What a batch decompile takes from its arguments: folders searched below, archives with the
// patterns that follow them, .mdl files; a folder per model mirroring its path; companions in
// any letter case; two models that would share a folder.
#include <gtest/gtest.h>

#include "common/Paths.h"
#include "decompiler/batch/BatchFixture.h"
#include "decompiler/batch/BatchInputs.h"
#include "decompiler/batch/BatchRun.h"
#include "decompiler/batch/FolderModelFiles.h"

namespace kw::test {
namespace {

class BatchInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ModelFileSet files = BuildModelFiles(BatchModelDescription("body"));
    std::vector<TestEntry> entries;
    for (const char* base : {"models/props/a", "models/props/sub/b", "models/other/c"})
      for (TestEntry& e : ModelEntries(base, files)) entries.push_back(std::move(e));
    entries.push_back({"materials/skin.vmt", "x"});
    WriteEntries(dir, "game", entries);
    vpk = WriteVpk(dir, "pak_dir.vpk", entries);
    gma = dir.Write("addon.gma", MakeTestGma(entries));
    loose = dir.File("game/models/other/c.mdl");
  }
  TempDir dir;
  std::string vpk, gma, loose;
};

struct ExpandCase {
  const char* name;
  std::vector<std::string> args;  // "GAME", "VPK", "LOOSE" stand for the fixture's paths
  std::vector<std::string> folders;
  size_t problems;
};

TEST_F(BatchInputsTest, ExpandsFoldersArchivesPatternsAndModels) {
  const std::vector<ExpandCase> cases = {
      {"folder, searched below, in path order",
       {"GAME"},
       {"models/other/c", "models/props/a", "models/props/sub/b"},
       0},
      {"archive, every model, in path order",
       {"VPK"},
       {"models/other/c", "models/props/a", "models/props/sub/b"},
       0},
      {"archive with a pattern", {"VPK", "models/props/*"}, {"models/props/a"}, 0},
      {"a GMA addon", {"GMA", "models/other"}, {"models/other/c"}, 0},
      {"patterns apply to the source before them",
       {"GMA", "models/other", "VPK", "models/props/sub/*"},
       {"models/other/c", "models/props/sub/b"},
       0},
      {"pattern in other case across folders",
       {"VPK", "MODELS/**/B.MDL"},
       {"models/props/sub/b"},
       0},
      {"folder name takes all below it",
       {"GAME", "models/props"},
       {"models/props/a", "models/props/sub/b"},
       0},
      {"a pattern that takes nothing", {"VPK", "models/none/*"}, {}, 1},
      {"a .mdl alone: a folder of its base name", {"LOOSE"}, {"c"}, 0},
      {"a missing path", {dir.File("nothing-here")}, {}, 1},
      {"a file that is no model", {dir.File("game/materials/skin.vmt")}, {}, 1},
  };
  for (const ExpandCase& c : cases) {
    std::vector<std::string> args;
    for (const std::string& a : c.args)
      args.push_back(a == "GAME"    ? dir.File("game")
                     : a == "VPK"   ? vpk
                     : a == "GMA"   ? gma
                     : a == "LOOSE" ? loose
                                    : a);
    const BatchInputs inputs = ExpandBatchInputs(args);
    std::vector<std::string> folders;
    for (const BatchModel& m : inputs.models) {
      folders.push_back(m.folder);
      EXPECT_TRUE(m.refused.empty()) << c.name << ": " << m.refused;
    }
    EXPECT_EQ(folders, c.folders) << c.name;
    EXPECT_EQ(inputs.problems.size(), c.problems) << c.name;
  }
}

// Two models that would be one folder on a file system that ignores letter case: the later is
// refused, the first decompiled; an entry name that leaves the output folder is refused.
TEST_F(BatchInputsTest, RefusesASharedFolderAndAnEntryOutsideTheOutput) {
  const ModelFileSet files = BuildModelFiles(BatchModelDescription("body"));
  std::vector<TestEntry> hostile = ModelEntries("../escape", files);
  const std::string bad = WriteVpk(dir, "bad.vpk", hostile);
  const std::string twin = dir.Write("other/C.mdl", AsText(files.mdl));
  const BatchInputs inputs = ExpandBatchInputs({loose, twin, bad});
  ASSERT_EQ(inputs.models.size(), 3u);
  EXPECT_TRUE(inputs.models[0].refused.empty());
  EXPECT_NE(inputs.models[1].refused.find(loose), std::string::npos) << inputs.models[1].refused;
  EXPECT_FALSE(inputs.models[2].refused.empty());

  BatchOptions options;
  options.outputFolder = dir.File("out");
  const std::vector<BatchOutcome> outcomes = RunBatch(inputs.models, options, {});
  EXPECT_EQ(outcomes[0].verdict, BatchVerdict::Decompiled) << outcomes[0].reason;
  EXPECT_EQ(outcomes[1].verdict, BatchVerdict::Failed);
  EXPECT_EQ(outcomes[2].verdict, BatchVerdict::Failed);
  EXPECT_FALSE(std::filesystem::exists(dir.File("escape")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("out/../escape")));
}

// The vertex and strip files are found beside the model whatever their letter case, in a
// folder and in an archive alike, and the model decompiles as with its files named as usual.
TEST_F(BatchInputsTest, FindsCompanionsInOtherLetterCase) {
  const ModelFileSet files = BuildModelFiles(BatchModelDescription("body"));
  const std::vector<TestEntry> plain = ModelEntries("models/m", files);
  const std::vector<TestEntry> shouting = ModelEntries("models/m", files, ".VVD", ".DX90.VTX");
  WriteEntries(dir, "plain", plain);
  WriteEntries(dir, "shouting", shouting);
  const std::string archive = WriteVpk(dir, "shouting.vpk", shouting);

  std::map<std::string, std::string> expected;
  for (const std::string& source : {dir.File("plain"), dir.File("shouting"), archive}) {
    const BatchInputs inputs = ExpandBatchInputs({source});
    ASSERT_EQ(inputs.models.size(), 1u) << source;
    EXPECT_EQ(FindCompanions(*inputs.models[0].files, inputs.models[0].mdlPath).size(), 2u);
    // The same output folder for each, so that the QC's "$cd" line is the same too.
    const std::string out = dir.File("out");
    std::filesystem::remove_all(out);
    BatchOptions options;
    options.outputFolder = out;
    const BatchOutcome outcome = RunBatch(inputs.models, options, {})[0];
    EXPECT_EQ(outcome.verdict, BatchVerdict::Decompiled) << source << ": " << outcome.reason;
    const std::map<std::string, std::string> written = FilesUnder(out);
    EXPECT_TRUE(written.count("models/m/body.smd")) << source;
    if (expected.empty())
      expected = written;
    else
      EXPECT_EQ(written, expected) << source;
  }
}

// The folder source of a batch finds what the disk's own lookup finds, from one listing.
TEST(FolderModelFiles, FindsWhatTheDiskLookupFinds) {
  TempDir dir;
  dir.Write("m/a.mdl", "1");
  dir.Write("m/B.VVD", "22");
  dir.Write("m/c.vvd", "333");
  dir.Write("m/C.vvd", "4444");
  const FolderModelFiles files;
  for (const char* name : {"m/a.mdl", "m/A.MDL", "m/b.vvd", "m/B.VVD", "m/c.vvd", "m/C.VVD",
                           "m/none.vvd", "m/sub/a.mdl", "x/a.mdl"}) {
    const std::string path = dir.File(name);
    EXPECT_EQ(files.Find(path), FindFileIgnoringCase(path)) << name;
  }
  EXPECT_EQ(files.SizeOf(dir.File("m/B.VVD")), 2);
  EXPECT_EQ(files.SizeOf(dir.File("m/b.vvd")), std::nullopt);
  ASSERT_TRUE(files.Read(dir.File("m/C.vvd")).ok());
  EXPECT_EQ(files.Read(dir.File("m/C.vvd"))->size(), 4u);
}

}  // namespace
}  // namespace kw::test
