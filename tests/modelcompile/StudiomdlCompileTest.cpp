// The studiomdl run of a model compile: the command line from the option bits, the "not found"
// check, and a whole compile through our fake studiomdl.exe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ModelCompileFixture.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ModelCompile.h"
#include "modelcompile/StudiomdlFlags.h"
#include "support/fake-tools/FakeToolRecord.h"
#include "tools/ToolProgress.h"

namespace kw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

ToolCommand StudiomdlCommand(int32_t flags) {
  ToolCommand command("C:/sdk/bin/studiomdl.exe");
  AddStudiomdlArguments(command, "C:\\games\\mod", "C:/m/crate.qc", flags);
  return command;
}

TEST(StudiomdlCommandTest, SwitchesFollowTheQcFileInTableOrder) {
  const std::string head = "C:/sdk/bin/studiomdl.exe -game \"C:\\games\\mod\" \"C:/m/crate.qc\"";
  struct Case {
    int32_t flags;
    std::string tail;
  };
  const Case cases[] = {
      {0, ""},
      {kStudiomdlReverseNormals, ""},
      {kStudiomdlTagNormals, ""},
      {kStudiomdlReverseNormals | kStudiomdlTagNormals, ""},
      {kStudiomdlFullCollide | kStudiomdlFlipTriangles, " -fullcollide -f"},
      {kStudiomdlDumpHitBoxes | kStudiomdlPrintBones, " -printbones -h"},
      {kAllStudiomdlFlags,
       " -fullcollide -checklengths -printbones -perf -printgraph -definebone -f -h"},
      {static_cast<int32_t>(0xfffffc00), ""},  // bits outside the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(StudiomdlCommand(c.flags).commandLine(), head + c.tail);
  }
}

TEST(StudiomdlCommandTest, ArgumentListMatchesTheShownPieces) {
  ToolCommand command = StudiomdlCommand(kStudiomdlFullCollide | kStudiomdlDumpHitBoxes);
  EXPECT_EQ(command.program(), "C:/sdk/bin/studiomdl.exe");
  EXPECT_THAT(command.arguments(),
              ElementsAre("-game", "C:\\games\\mod", "C:/m/crate.qc", "-fullcollide", "-h"));
}

TEST(StudiomdlCommandTest, OptionsDialogReplacesOnlyItsTenBits) {
  EXPECT_EQ(ReplaceStudiomdlFlags(0x1000 | kStudiomdlPerf, kStudiomdlFlipTriangles),
            0x1000 | kStudiomdlFlipTriangles);
  EXPECT_EQ(ReplaceStudiomdlFlags(kAllStudiomdlFlags, 0), 0);
}

class RecordingStatusView : public CompileStatusView, public ToolProgress {
 public:
  std::string& LogText() override { return log; }
  void ShowStatus() override { ++shown; }
  ToolProgress* Progress() override { return this; }
  void LogTextChanged() override { shownText = log; }
  void SetRange(int minimum, int maximum) override { range = {minimum, maximum}; }
  void SetPosition(int position) override { positions.push_back(position); }

  std::string log;
  std::string shownText;
  int shown = 0;
  std::pair<int, int> range{-1, -1};
  std::vector<int> positions;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

class StudiomdlCompileTest : public ModelCompileFixture {
 protected:
  CompileOutcome Compile() {
    ModelCompileContext context{project, options, lists, settings, document, prompts, toolOutput};
    return CompileModel(context, view);
  }
  void SetSdk(const std::string& sdk) {
    settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk);
  }

  RecordingStatusView view;
};

TEST_F(StudiomdlCompileTest, MissingToolIsReportedWithSlashedPathAndTheQcStays) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\sdk\\bin", "C:/sdk/bin/studiomdl.exe"},
      {"", "/studiomdl.exe"},
  };
  UseWorkedExample();
  for (const auto& [sdk, shownPath] : cases) {
    SCOPED_TRACE(sdk);
    prompts.prompts.clear();
    SetSdk(sdk);
    EXPECT_EQ(Compile(), CompileOutcome::ToolMissing);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].text,
              std::string("Command ") + shownPath +
                  " not found.\r\nPlease set correct HL2 SDK path using configure button");
    EXPECT_EQ(prompts.prompts[0].title, "STUDIOMDL ERROR");
    EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);
    EXPECT_EQ(view.shown, 0);
    EXPECT_THAT(QcText(), StartsWith("$modelname"));
  }
}

TEST_F(StudiomdlCompileTest, RefusedGenerationRunsNothing) {
  UseWorkedExample();
  project.modelFile.clear();
  SetSdk("C:\\sdk\\bin");
  EXPECT_EQ(Compile(), CompileOutcome::QcRefused);
  EXPECT_THAT(prompts.Texts(), ElementsAre("No Model file specified"));
  EXPECT_EQ(view.shown, 0);
}

class FakeStudiomdlTest : public StudiomdlCompileTest {
 protected:
  void SetUp() override {
    StudiomdlCompileTest::SetUp();
    if (FakeToolsDir().empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: no fake studiomdl.exe";
    SetSdk(FakeToolsDir());
    game = temp.File("game dir");
    settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, game);
    record = std::make_unique<ScopedEnv>("KW_FAKE_RECORD", temp.File("record.txt"));
    UseWorkedExample();
  }
  std::vector<FakeToolRun> Runs() const { return ReadFakeToolRecord(temp.File("record.txt")); }

  std::string game;
  std::unique_ptr<ScopedEnv> record;
};

TEST_F(FakeStudiomdlTest, CompileShowsTheCommandLineAndTheToolOutput) {
  options.studiomdlFlags =
      kStudiomdlFullCollide | kStudiomdlReverseNormals | kStudiomdlFlipTriangles;
  ASSERT_EQ(Compile(), CompileOutcome::Finished);
  EXPECT_TRUE(prompts.prompts.empty());
  const std::string commandLine =
      FakeToolsDir() + "/studiomdl.exe -game \"" + game + "\" \"C:/m/crate.qc\" -fullcollide -f";
  EXPECT_EQ(view.log, commandLine +
                          "\r\nstudiomdl.exe (fake) with 5 arguments\r\nCompiling "
                          "C:/m/crate.qc\r\nCompleted \"C:/m/crate.qc\"\r\n");
  EXPECT_EQ(view.shownText, view.log);
  EXPECT_EQ(view.shown, 1);
  EXPECT_EQ(view.range, std::make_pair(0, 100));
  ASSERT_FALSE(view.positions.empty());
  EXPECT_EQ(view.positions.back(), 100);

  std::vector<FakeToolRun> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].tool, "studiomdl.exe");
  EXPECT_THAT(runs[0].args, ElementsAre("-game", game, "C:/m/crate.qc", "-fullcollide", "-f"));
  EXPECT_EQ(runs[0].stdinBytes, std::string("  \0", 3));
  for (const char* extension : {".mdl", ".vvd", ".dx90.vtx"})
    EXPECT_TRUE(std::filesystem::exists(game + "/models/props/crate" + extension)) << extension;
  EXPECT_THAT(QcText(), StartsWith("$modelname \"props/crate.mdl\"\r\n"));
}

TEST_F(FakeStudiomdlTest, ColumnCounterRunsAcrossTheToolsLineEnds) {
  std::string output;
  for (int i = 0; i < 9; ++i) output += "12345678 \r\n";
  ScopedEnv outputFile("KW_FAKE_OUTPUT_FILE", temp.Write("out.txt", output));
  ASSERT_EQ(Compile(), CompileOutcome::Finished);
  std::string expected;
  for (int i = 0; i < 8; ++i) expected += "12345678 \r\n";
  // The blank of the ninth line is past 80 counted bytes: a break goes in after it.
  expected += "12345678 \r\n\r\n";
  EXPECT_EQ(view.log.substr(view.log.find("\r\n") + 2), expected);
}

TEST_F(FakeStudiomdlTest, SecondCompileReplacesTheStatusText) {
  ASSERT_EQ(Compile(), CompileOutcome::Finished);
  const std::string first = view.log;
  toolOutput.Append("appended between the runs");
  ASSERT_EQ(Compile(), CompileOutcome::Finished);
  EXPECT_EQ(view.log, first);
  EXPECT_EQ(view.shown, 2);
  EXPECT_EQ(Runs().size(), 2u);
}

}  // namespace
}  // namespace kw::test
