// The studiomdl run of a model compile: the command line from the option bits, the "not found"
// check, a whole compile through our fake studiomdl.exe, and the verdict from its evidence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ModelCompileFixture.h"
#include "common/JobControl.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ModelCompile.h"
#include "modelcompile/StudiomdlFlags.h"
#include "modelcompile/StudiomdlRun.h"
#include "support/fake-tools/FakeToolRecord.h"

namespace kw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Checks a model compile from option bits to verdict. The first tests build a studiomdl command
// without running it and compare its text and its argument list. The fixture tests then go through
// PrepareModelCompile, which writes the QC and looks for the tool, and run the prepared work
// directly in the test. A fake studiomdl.exe takes its orders from environment variables and
// records its runs, so those variables must be set before Compile and removed afterwards.
ToolCommand StudiomdlCommand(int32_t flags) {
  ToolCommand command("C:/sdk/bin/studiomdl.exe");
  AddStudiomdlArguments(command, "C:\\games\\mod", "C:/m/crate.qc", flags);
  return command;
}

// studiomdl takes its last argument for the QC file: the switches stand before it.
TEST(StudiomdlCommandTest, SwitchesStandBeforeTheQcFileInTableOrder) {
  const std::string head = "C:/sdk/bin/studiomdl.exe -game \"C:\\games\\mod\"";
  const std::string qc = " \"C:/m/crate.qc\"";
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
       " -fullcollide -checklengths -printbones -perf -printgraph -definebone -f -h -nop4"},
      {kStudiomdlNoPerforce, " -nop4"},
      {static_cast<int32_t>(0xfffff800), ""},  // bits outside the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(StudiomdlCommand(c.flags).commandLine(), head + c.tail + qc);
  }
}

TEST(StudiomdlCommandTest, ArgumentListMatchesTheShownPieces) {
  ToolCommand command = StudiomdlCommand(kStudiomdlFullCollide | kStudiomdlDumpHitBoxes);
  EXPECT_EQ(command.program(), "C:/sdk/bin/studiomdl.exe");
  // The quotes belong to the shown command line only; here the folder and the QC path stand bare,
  // one argument each.
  EXPECT_THAT(command.arguments(),
              ElementsAre("-game", "C:\\games\\mod", "-fullcollide", "-h", "C:/m/crate.qc"));
}

TEST(StudiomdlCommandTest, OptionsDialogReplacesOnlyItsElevenBits) {
  EXPECT_EQ(ReplaceStudiomdlFlags(0x1000 | kStudiomdlPerf, kStudiomdlFlipTriangles),
            0x1000 | kStudiomdlFlipTriangles);
  EXPECT_EQ(ReplaceStudiomdlFlags(kAllStudiomdlFlags, 0), 0);
}

// Sets an environment variable for the life of the object, so that a started tool inherits it. The
// end removes the variable and does not bring back an earlier value. Only the pointer to the name
// is kept, so the name must outlive the object; string literals do.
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
  // What a compile gave: whether it got as far as a run, its verdict and its log.
  struct CompileRun {
    // Stays false when the preparation refused; verdict and log then keep their initial values and
    // say nothing about a tool.
    bool ran = false;
    JobVerdict verdict;
    std::string log;
  };
  CompileRun Compile() {
    ModelCompileContext context{project, options, lists, settings, document, prompts};
    std::optional<PreparedModelCompile> prepared = PrepareModelCompile(context);
    CompileRun run;
    if (!prepared) return run;
    run.ran = true;
    InlineJobControl control(prompts);
    run.verdict = prepared->work(control);
    run.log = control.output();
    return run;
  }
  void SetSdk(const std::string& sdk) {
    settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, sdk);
  }
};

TEST_F(StudiomdlCompileTest, MissingToolIsReportedWithSlashedPathAndTheQcStays) {
  // The message shows the path with forward slashes, whatever the setting holds. With no folder
  // set, just the slash and the program name remain.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\sdk\\bin", "C:/sdk/bin/studiomdl.exe"},
      {"", "/studiomdl.exe"},
  };
  UseWorkedExample();
  for (const auto& [sdk, shownPath] : cases) {
    SCOPED_TRACE(sdk);
    prompts.prompts.clear();
    SetSdk(sdk);
    EXPECT_FALSE(Compile().ran);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].text,
              std::string("Command ") + shownPath +
                  " not found.\r\nPlease set correct HL2 SDK path using configure button");
    EXPECT_EQ(prompts.prompts[0].title, "STUDIOMDL ERROR");
    EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);
    // The QC is generated before the tool is looked for, so it is there even though nothing ran.
    EXPECT_THAT(QcText(), StartsWith("$modelname"));
  }
}

TEST_F(StudiomdlCompileTest, RefusedGenerationRunsNothing) {
  UseWorkedExample();
  project.modelFile.clear();
  // This folder has no tool either, yet only the model file is reported: a refused generation ends
  // the compile before the tool is looked for.
  SetSdk("C:\\sdk\\bin");
  EXPECT_FALSE(Compile().ran);
  EXPECT_THAT(prompts.Texts(), ElementsAre("No Model file specified"));
}

class FakeStudiomdlTest : public StudiomdlCompileTest {
 protected:
  void SetUp() override {
    StudiomdlCompileTest::SetUp();
    // Leaves SetUp and skips the test body, so record stays null and the settings below are not
    // written.
    if (FakeToolsDir().empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: no fake studiomdl.exe";
    SetSdk(FakeToolsDir());
    // The blank in the name makes the tests depend on correct quoting of the -game value.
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
  // The normals bit adds no argument, so the tool gets five: -game, its folder, -fullcollide, -f
  // and the QC path.
  options.studiomdlFlags =
      kStudiomdlFullCollide | kStudiomdlReverseNormals | kStudiomdlFlipTriangles;
  CompileRun run = Compile();
  ASSERT_TRUE(run.ran);
  EXPECT_TRUE(prompts.prompts.empty());
  const std::string commandLine =
      FakeToolsDir() + "/studiomdl.exe -game \"" + game + "\" -fullcollide -f \"C:/m/crate.qc\"";
  EXPECT_EQ(run.log, commandLine +
                         "\r\nstudiomdl.exe (fake) with 5 arguments\r\nCompiling "
                         "C:/m/crate.qc\r\nCompleted \"C:/m/crate.qc\"\r\n");
  EXPECT_THAT(run.verdict.Line(), StartsWith("Compiled models/props/crate.mdl ("));

  std::vector<FakeToolRun> runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].tool, "studiomdl.exe");
  EXPECT_THAT(runs[0].args, ElementsAre("-game", game, "-fullcollide", "-f", "C:/m/crate.qc"));
  // The length is given because the third byte is a zero, which would otherwise end the string
  // after the two blanks.
  EXPECT_EQ(runs[0].stdinBytes, std::string("  \0", 3));
  for (const char* extension : {".mdl", ".vvd", ".dx90.vtx"})
    EXPECT_TRUE(std::filesystem::exists(game + "/models/props/crate" + extension)) << extension;
  EXPECT_THAT(QcText(), StartsWith("$modelname \"props/crate.mdl\"\r\n"));
}

// The log once counted columns across the tool's own line ends and broke a line where the count
// passed 80 ("SMD" | "MODEL x"): the lines now come as studiomdl wrote them, long ones included.
TEST_F(FakeStudiomdlTest, TheToolsLinesReachTheLogAsItWroteThem) {
  std::string output;
  for (int i = 0; i < 9; ++i) output += "12345678 \r\n";
  output +=
      "Processing LOD for material 'models/props/crate' of reference model SMD MODEL "
      "crate.smd\r\nERROR: a message of more than eighty columns that the log must keep "
      "on its one line\n";
  ScopedEnv outputFile("KW_FAKE_OUTPUT_FILE", temp.Write("out.txt", output));
  CompileRun run = Compile();
  ASSERT_TRUE(run.ran);
  std::string expected = output;
  expected.insert(expected.size() - 1, "\r");  // the last line end becomes "\r\n" too
  EXPECT_EQ(run.log.substr(run.log.find("\r\n") + 2), expected);
}

// The verdict comes from the evidence: the exit status, the tool's ERROR lines, and the compiled
// model that this run wrote (the files of an earlier compile do not count).
TEST_F(FakeStudiomdlTest, VerdictFollowsTheEvidence) {
  struct Case {
    const char* what;
    // Steps for the fake tool, parted by semicolons: text to print, or an exit status. The fake
    // tool resolves escapes itself, so backslashes are doubled once for it and once more for C++.
    const char* script;
    bool writeNothing;
    const char* verdict;
  } cases[] = {
      {"a good compile", "", false, "Compiled models/props/crate.mdl ("},
      {"an aborted compile",
       "out:ERROR: c:\\\\m\\\\crate.qc(3): - bad command\\r\\n;out:ERROR: Aborted Processing on "
       "'props/crate.mdl'\\r\\n;exit:255",
       true, "FAILED: studiomdl exited with 255: ERROR: c:\\m\\crate.qc(3): - bad command"},
      {"an ERROR line with status 0", "out:ERROR: something\\r\\n", false,
       "FAILED: studiomdl: ERROR: something"},
      {"no model written", "", true, "FAILED: studiomdl wrote no models/props/crate.mdl"},
  };
  // A model of an earlier compile is there from the start.
  Compile();
  // Of two ERROR lines the verdict quotes the first, which names the cause. An ERROR line fails
  // the compile even with status 0 and all files written, and status 0 without a new model fails
  // too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv script("KW_FAKE_SCRIPT", c.script);
    std::unique_ptr<ScopedEnv> nothing;
    // Held by a pointer so that the variable exists only in the cases that need it and is gone
    // before the next one.
    if (c.writeNothing) nothing = std::make_unique<ScopedEnv>("KW_FAKE_WRITE_NOTHING", "1");
    CompileRun run = Compile();
    ASSERT_TRUE(run.ran);
    EXPECT_THAT(run.verdict.Line(), StartsWith(c.verdict));
  }
}

TEST_F(FakeStudiomdlTest, FilesWrittenInAnotherLetterCaseStillCount) {
  // The QC names the model in mixed case; the compiled files come out lower-cased, as wine's
  // studiomdl may write them.
  project.modelFile = "Props/Crate.mdl";
  ScopedEnv lowerCase("KW_FAKE_LOWER_CASE_MDL", "1");
  CompileRun run = Compile();
  ASSERT_TRUE(run.ran);
  // The verdict shows the name as found on disk, not as the QC spells it, and counts the .mdl,
  // .vvd and .dx90.vtx files.
  EXPECT_EQ(run.verdict.Line(), "Compiled models/props/crate.mdl (3 files)");
  // The command is found past a comment line and leading blanks, in any letter case. Quotes allow
  // a blank in the name, an unquoted name ends at the line end, and a script without the command
  // gives an empty name.
  EXPECT_EQ(QcModelName("// a comment\r\n  $ModelName \"props/a b.mdl\"\r\n"), "props/a b.mdl");
  EXPECT_EQ(QcModelName("$modelname props/c.mdl\n"), "props/c.mdl");
  EXPECT_EQ(QcModelName("$body x \"x.smd\"\n"), "");
}

}  // namespace
}  // namespace kw::test
