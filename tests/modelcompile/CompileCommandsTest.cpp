// The model compile sub-commands run as a person would run them: qc, compile and compile-qc on
// real files, with the fake studiomdl.exe standing in for the SDK's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "CliRunner.h"
#include "ModelCompileFixture.h"
#include "hardening/KillRun.h"
#include "support/ProcessWatch.h"
#include "support/fake-tools/FakeToolRecord.h"

namespace kw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class CompileCommandsTest : public ::testing::Test {
 protected:
  // Both the program and the fake tools have to be named, or every test in the fixture is skipped.
  // The reference SMD is a real file because the QC is written beside it, and the record entry is
  // handed to each run and not set in this process.
  void SetUp() override {
    if (KilnworksProgram().empty() || FakeToolsDir().empty())
      GTEST_SKIP() << "KW_KILNWORKS and KW_FAKE_TOOLS name the program and the fake tools";
    reference = temp.Write("art/crate.smd", "version 1\n");
    game = temp.File("game");
    std::filesystem::create_directories(game);
    record = "KW_FAKE_RECORD=" + temp.File("record.txt");
  }

  // A project with one looping sequence and the reference as collision mesh.
  std::string WriteProject(const std::string& modelFile = "props/crate.mdl") {
    // The parameter lets a test leave the model file empty. The animation is given by a relative
    // name and the reference by its full path, so the two ways of naming a file are both in use.
    return temp.Write("crate.sc",
                      "\"Model Compiler/Animation0/Name\" \"idle\"\r\n"
                      "\"Model Compiler/Animation0/SMD Name\" \"idle.smd\"\r\n"
                      "\"Model Compiler/Animation0/Loop\" \"1\"\r\n"
                      "\"Model Compiler/Model File\" \"" +
                          modelFile +
                          "\"\r\n"
                          "\"Model Compiler/Model Options/Prop Type\" \"1\"\r\n"
                          "\"Model Compiler/Model Options/StudioMDLOptions\" \"257\"\r\n"
                          "\"Model Compiler/Phy SMD Check\" \"1\"\r\n"
                          "\"Model Compiler/Reference SMD\" \"" +
                          reference + "\"\r\n");
  }
  // Each run starts in the scratch folder and looks for settings in config below it. A test that
  // writes no settings file there therefore runs without an SDK folder, a game folder or a
  // materials directory unless it passes them.
  CliResult Run(const std::vector<std::string>& args) {
    return RunKilnworks(KilnworksProgram(), temp, args, {record});
  }
  // The reference SMD's path with .qc in place of .smd, which is where the program puts the
  // script.
  std::string QcFile() const { return temp.File("art/crate.qc"); }

  TempDir temp;
  std::string reference;
  std::string game;
  std::string record;
};

TEST_F(CompileCommandsTest, QcWritesTheScriptAndPrintsItsPath) {
  CliResult r = Run({"qc", WriteProject(), "--materials", "props"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Standard output holds the path and a line end and nothing else, so a script can take it as it
  // is; warnings go to standard error.
  EXPECT_EQ(r.out, QcFile() + "\n");
  EXPECT_EQ(r.err, "");
  std::string qc = ReadFile(QcFile());
  // The directory props given on the command line is written with models/ before it.
  EXPECT_THAT(qc, StartsWith("$modelname \"props/crate.mdl\"\r\n$scale 1.00\r\n"
                             "$cdmaterials \"models/props\"\r\n"));
  // The project's relative "idle.smd" is the project file's folder's.
  EXPECT_THAT(
      qc, HasSubstr("$sequence \"idle\" \"" + temp.File("idle.smd") + "\" fps 30.000 loop \r\n"));
}

// Relative paths in a project follow the project file, never the folder the command was started
// in: the QC goes beside the reference SMD the project names, and names the files it means.
TEST_F(CompileCommandsTest, RelativeProjectPathsFollowTheProjectFile) {
  // SetUp has already written an art/crate.smd in the folder the run starts in. A program that
  // took the project's relative paths from there would find a file and carry on, and only the
  // paths checked below would give it away.
  temp.Write("projects/crate/art/crate.smd", "version 1\n");
  std::string project =
      temp.Write("projects/crate/crate.sc",
                 "\"Model Compiler/Animation0/Name\" \"idle\"\r\n"
                 "\"Model Compiler/Animation0/SMD Name\" \"../shared/idle.smd\"\r\n"
                 "\"Model Compiler/Model File\" \"props/crate.mdl\"\r\n"
                 "\"Model Compiler/Model Options/Prop Type\" \"1\"\r\n"
                 "\"Model Compiler/Phy SMD Check\" \"1\"\r\n"
                 "\"Model Compiler/Reference SMD\" \"art/crate.smd\"\r\n");
  // Started in another folder, which holds a look-alike the run must not touch.
  temp.Write("art/crate.qc", "not to be replaced");
  CliResult r = Run({"qc", project, "--materials", "props"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string qcPath = temp.File("projects/crate/art/crate.qc");
  EXPECT_EQ(r.out, qcPath + "\n");
  EXPECT_EQ(ReadFile(temp.File("art/crate.qc")), "not to be replaced");
  std::string qc = ReadFile(qcPath);
  // The name ../shared/idle.smd starts from projects/crate, so it comes out as
  // projects/shared/idle.smd, with the step upwards resolved.
  EXPECT_THAT(qc,
              HasSubstr("$sequence \"idle\" \"" + temp.File("projects/shared/idle.smd") + "\""));
  // The project ticks the collision mesh but names no file for it, so the reference SMD is used,
  // with its full path.
  EXPECT_THAT(qc,
              HasSubstr("$collisionmodel \"" + temp.File("projects/crate/art/crate.smd") + "\""));
}

TEST_F(CompileCommandsTest, QcWarningsGoToStderrAndTheRunGoesOn) {
  CliResult r = Run({"qc", WriteProject()});
  EXPECT_EQ(r.exitCode, 0);
  // The line break before the comma is part of the message and is printed as it stands. It is a
  // warning only: the exit code stays 0 and the materials go to models itself.
  EXPECT_EQ(r.err,
            "Materials Directory Warning: No Materials Directory Specified\n"
            ",Using material/models directory\n");
  EXPECT_THAT(ReadFile(QcFile()), HasSubstr("$cdmaterials \"models\"\r\n"));
}

TEST_F(CompileCommandsTest, RefusalsAndUnreadableProjectsFail) {
  // An empty model file name is refused before anything is written, so there is no QC file and no
  // path on standard output.
  CliResult refused = Run({"qc", WriteProject(""), "--materials", "props"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "Model Error: No Model file specified\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(std::filesystem::exists(QcFile()));

  CliResult missing = Run({"compile", temp.File("none.sc")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "Error: Unable to read project file " + temp.File("none.sc") + "\n");
}

// What `qc` did with projects it should have refused or read otherwise: a byte-order mark lost
// the model file, a failed check emptied a good QC, and the Reference SMD's path put a QC on a
// device or outside the project's folder.
TEST_F(CompileCommandsTest, QcWritesOnlyAWholeScriptAndOnlyWhereItBelongs) {
  const std::string good = "$modelname \"props/crate.mdl\"\r\n" + std::string(6000, '/') + "\r\n";
  struct Case {
    const char* what;
    std::string project;  // the project file's text
    int exitCode;
    std::string qcPath;  // where the QC must be afterwards; empty: nowhere new
    std::string err;     // a part of stderr
  };
  const std::string withReference = ReadFile(WriteProject());
  auto replaced = [&](const std::string& to) {
    std::string text = withReference;
    text.replace(text.find(reference), reference.size(), to);
    return text;
  };
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + withReference, 0, QcFile(), ""},
      {"no sequences", withReference.substr(withReference.find("\"Model Compiler/Model File")), 1,
       "", "No Sequences Specified"},
      {"a device", replaced("/dev/zero"), 1, "", "/dev/zero is not a regular file"},
      {"outside the project", replaced("../../x.smd"), 0, temp.File("x.qc"),
       "the QC was written to " + temp.File("x.qc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    temp.Write("art/crate.qc", good);
    std::filesystem::remove(temp.File("x.qc"));
    CliResult r = Run({"qc", temp.Write("crate.sc", c.project), "--materials", "props"});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.err));
    EXPECT_FALSE(std::filesystem::exists("/dev/zero.qc"));
    if (c.qcPath.empty()) {
      EXPECT_EQ(ReadFile(QcFile()), good);
      EXPECT_EQ(r.out, "");
      continue;
    }
    EXPECT_EQ(r.out, c.qcPath + "\n");
    EXPECT_THAT(ReadFile(c.qcPath), StartsWith("$modelname \"props/crate.mdl\"\r\n$scale"));
  }
}

TEST_F(CompileCommandsTest, BadCommandLinesAreUsageErrors) {
  const struct {
    std::vector<std::string> args;
    std::string problem;  // the first line of stderr after "<command>: "
  } cases[] = {
      {{"qc"}, "needs PROJECT.sc"},
      {{"qc", "a.sc", "b.sc"}, "unexpected argument \"b.sc\" (takes PROJECT.sc)"},
      {{"qc", "a.sc", "--sdk", "x"}, "unknown option --sdk"},
      {{"compile", "a.sc", "--game"}, "--game needs a value (DIR)"},
      {{"compile", "a.sc", "--game", "--sdk", "x"}, "--game needs a value (DIR)"},
      {{"compile", "a.sc", "--game", "g", "--game", "h"}, "--game is given twice"},
      {{"compile", "a.sc", "--fast", "x"}, "unknown option --fast"},
      {{"compile-qc", "a.qc", "--materials", "x"}, "unknown option --materials"},
      {{"compile-qc"}, "needs FILE.qc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    CliResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    const std::string& command = c.args[0];
    EXPECT_EQ(r.err, command + ": " + c.problem + "\n\"kilnworks " + command +
                         " --help\" shows every option.\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CompileCommandsTest, CompileRunsStudiomdlAndPrintsTheStatusText) {
  CliResult r = Run(
      {"compile", WriteProject(), "--sdk", FakeToolsDir(), "--game", game, "--materials", "props"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_THAT(r.out, EndsWith("\nCompiled models/props/crate.mdl (3 files)\n"));
  const std::string commandLine =
      FakeToolsDir() + "/studiomdl.exe -game \"" + game + "\" -fullcollide -f \"" + QcFile() + "\"";
  // The status text breaks long stretches after 80 columns, which depends on the scratch path.
  EXPECT_THAT(r.out, StartsWith(commandLine + "\nstudiomdl.exe (fake) with 5 arguments\n"));
  EXPECT_THAT(r.out, HasSubstr("Compiling " + QcFile()));
  std::vector<FakeToolRun> runs = ReadFakeToolRecord(temp.File("record.txt"));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_THAT(runs[0].args, ElementsAre("-game", game, "-fullcollide", "-f", QcFile()));
  EXPECT_TRUE(std::filesystem::exists(game + "/models/props/crate.mdl"));
}

TEST_F(CompileCommandsTest, CompileWithoutTheToolSaysWhereItLooked) {
  // The backslash in the SDK folder is deliberate: the message must show the folder with a forward
  // slash, sdk/bin.
  CliResult r = Run({"compile", WriteProject(), "--sdk", temp.File("sdk\\bin"), "--game", game,
                     "--materials", "props"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "STUDIOMDL ERROR: Command " + temp.File("sdk/bin") +
                       "/studiomdl.exe not found.\n"
                       "Please set correct HL2 SDK path using configure button\n");
  EXPECT_TRUE(std::filesystem::exists(QcFile()));  // the QC stays written
}

// studiomdl would read /dev/zero, or wait on a FIFO, for ever: such a QC is refused before it
// starts, with the file and the reason.
TEST_F(CompileCommandsTest, CompileQcRefusesWhatIsNoRegularFile) {
  const std::string fifo = temp.File("pipe.qc");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string qc;
    const char* reason;
  } cases[] = {{"/dev/zero", "not a regular file but a device"},
               {fifo, "not a regular file but a FIFO"},
               {temp.File("none.qc"), "No such file or directory"},
               {temp.str(), "not a regular file but a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.qc);
    CliResult r = Run({"compile-qc", c.qc, "--sdk", FakeToolsDir(), "--game", game});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "STUDIOMDL ERROR: Unable to open qc file " + c.qc + ": " + c.reason + "\n");
    EXPECT_TRUE(ReadFakeToolRecord(temp.File("record.txt")).empty());
  }
}

// A tool that never ends is ended by the time limit, with everything it started.
TEST_F(CompileCommandsTest, AHangingToolIsEndedByTheTimeLimit) {
  std::string qc = temp.Write("hang.qc", "$modelname \"props/box.mdl\"\r\n");
  const std::string pids = temp.File("pids.txt");
  CliResult r =
      RunKilnworks(KilnworksProgram(), temp,
                   {"compile-qc", qc, "--sdk", FakeToolsDir(), "--game", game, "--time-limit", "1"},
                   {record, "KW_FAKE_PIDS=" + pids, "KW_FAKE_SCRIPT=spawn:120000;sleep:120000"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr("studiomdl ran longer than its time limit of 1 s"));
  ASSERT_EQ(FakeToolPids(pids).size(), 2u);
  for (int64_t pid : FakeToolPids(pids)) EXPECT_FALSE(ProcessAlive(pid)) << pid;

  for (const char* bad : {"abc", "-1", "", "1.5"}) {
    CliResult usage = Run({"compile-qc", qc, "--time-limit", bad});
    EXPECT_EQ(usage.exitCode, 2) << bad;
    EXPECT_THAT(usage.err, HasSubstr("--time-limit takes a whole number from 0 to ")) << bad;
  }
}

// kilnworks told to end (a kill, Ctrl+C) ends its tool's whole process tree, then itself by the
// same signal; the tool sits in a process group of its own, so nothing else would end it.
TEST_F(CompileCommandsTest, SigtermAndSigintEndTheToolsProcessTree) {
  std::string qc = temp.Write("hang.qc", "$modelname \"props/box.mdl\"\r\n");
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string pids = temp.File("pids" + std::to_string(signal) + ".txt");
    setenv("XDG_CONFIG_HOME", temp.File("config").c_str(), 1);
    setenv("KW_FAKE_PIDS", pids.c_str(), 1);
    setenv("KW_FAKE_SCRIPT", "spawn:120000;sleep:120000", 1);
    const std::string program = KilnworksProgram(), sdk = FakeToolsDir();
    std::vector<std::string> argv = {program, "compile-qc",   qc, "--sdk", sdk, "--game",
                                     game,    "--time-limit", "0"};
    const pid_t kilnworks = Spawn(argv);
    unsetenv("KW_FAKE_SCRIPT");
    unsetenv("KW_FAKE_PIDS");
    ASSERT_GT(kilnworks, 0);
    // Both the tool and its child have started once both noted their numbers (unless kilnworks
    // ended first, which is then the failure).
    int status = 0;
    bool ended = false;
    while (FakeToolPids(pids).size() < 2 && !ended) {
      ended = waitpid(kilnworks, &status, WNOHANG) == kilnworks;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(ended) << "kilnworks ended before its tool started: " << status;
    kill(kilnworks, signal);
    waitpid(kilnworks, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    for (int64_t pid : FakeToolPids(pids)) EXPECT_FALSE(ProcessAlive(pid)) << pid;
  }
}

TEST_F(CompileCommandsTest, CompileQcRunsWithoutSwitches) {
  // The blank in the file name checks the quoting: the path is in quotes in the line shown, yet
  // reaches the tool as a single argument.
  std::string qc = temp.Write("my model.qc", "$modelname \"props/box.mdl\"\r\n");
  CliResult r = Run({"compile-qc", qc, "--sdk", FakeToolsDir(), "--game", game});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(
      r.out, StartsWith(FakeToolsDir() + "/studiomdl.exe -game \"" + game + "\" \"" + qc + "\"\n"));
  EXPECT_THAT(r.out, HasSubstr("\nStudioMDL Thread complete\n"));
  std::vector<FakeToolRun> runs = ReadFakeToolRecord(temp.File("record.txt"));
  ASSERT_EQ(runs.size(), 1u);
  // No -fullcollide and no -f here: those come from compiling a project, and a finished QC is
  // passed with the game folder only.
  EXPECT_THAT(runs[0].args, ElementsAre("-game", game, qc));
  EXPECT_TRUE(std::filesystem::exists(game + "/models/props/box.vvd"));
}

TEST_F(CompileCommandsTest, DirectoriesComeFromThePersonsSettings) {
  temp.Write("config/Brackenset/kilnworks.ini", "[Kilnworks]\nSDKDirectory=" + FakeToolsDir() +
                                                    "\nGameDirectory=" + game +
                                                    "\nMaterials%20DIR=props\n");
  CliResult r = Run({"compile", WriteProject()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_THAT(r.out, EndsWith("\nCompiled models/props/crate.mdl (3 files)\n"));
  EXPECT_THAT(ReadFile(QcFile()), HasSubstr("$cdmaterials \"models/props\""));
  EXPECT_TRUE(std::filesystem::exists(game + "/models/props/crate.vvd"));
}

// A command-line run reads the person's settings but writes none of them: the window opens with
// the project, QC file and options it had before.
TEST_F(CompileCommandsTest, CommandLineRunsLeaveTheWindowsSettingsAlone) {
  // The QC file, model file and options differ from those of the project, so a run that stored its
  // own values would change the text.
  const std::string before = "[Kilnworks]\nSDKDirectory=" + FakeToolsDir() +
                             "\nGameDirectory=" + game +
                             "\nMaterials%20DIR=props\nQC%20File=/art/window.qc\n" +
                             "Model%20File=props/window.mdl\nStudioMDLOptions=0\n";
  temp.Write("config/Brackenset/kilnworks.ini", before);
  std::string project = WriteProject();
  // The order matters: the QC file that compile-qc is given is the one the two runs before it
  // write.
  const std::vector<std::vector<std::string>> runs = {
      {"qc", project}, {"compile", project}, {"compile-qc", QcFile()}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    CliResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Compared as a whole after each run, so even the same values written back in another order or
    // form would fail.
    EXPECT_EQ(ReadFile(temp.File("config/Brackenset/kilnworks.ini")), before);
  }
}

}  // namespace
}  // namespace kw::test
