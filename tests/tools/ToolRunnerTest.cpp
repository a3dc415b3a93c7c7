// ToolRunner against our fake tools: what the child gets (arguments, standard input), what comes
// back (everything, both channels in order, and how the tool ended), a program that cannot
// start, and the time limit.
#include "tools/ToolRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FakeToolFixture.h"
#include "common/JobControl.h"
#include "tools/FormatToolOutput.h"

namespace kw {
namespace {

using test::FakeToolFixture;

// Runs ToolRunner against small fake programs and compares what the child received, what came back
// and how the run ended with what was expected. A test first tells the fake tool how to behave
// through PrintExactly, Script or an environment variable, then runs it through RunAndCollect, and
// last looks at the output, the recorded runs and the recorded prompts. WindowsExecutableTest adds
// a file that looks like a Windows program to reach the launcher path. The two tests at the end
// use no fixture: they check how ToolCommand builds its arguments and what FileExists accepts.
class ToolRunnerTest : public FakeToolFixture {
 protected:
  // Chunks are joined in the order they are handed over, so tests compare the whole output and do
  // not depend on where it was split. Both pointers are optional, and a null one is skipped.
  std::string RunAndCollect(const ToolCommand& command, ToolRunStatus* status = nullptr,
                            int* exitCode = nullptr) {
    // The control gets the fixture's prompts, so an error reported during the run ends up where
    // the tests look for it.
    InlineJobControl control(prompts);
    std::string output;
    ToolRunResult result =
        ToolRunner(control).Run(command, [&](std::string_view chunk) { output.append(chunk); });
    if (status) *status = result.status;
    if (exitCode) *exitCode = result.exitCode;
    return output;
  }
};

TEST_F(ToolRunnerTest, EmptyOutputGivesCommandLineAlone) {
  PrintExactly("");
  ToolCommand command(Tool("vtf2tga.exe"));
  // Starts at a value the test does not expect, so that Exited can only come from the run itself.
  // The other tests choose their starting status the same way.
  ToolRunStatus status = ToolRunStatus::NotStarted;
  std::string output = RunAndCollect(command, &status);
  EXPECT_EQ(status, ToolRunStatus::Exited);
  EXPECT_EQ(output, "");
  // A silent tool is not an error: the formatted text is just the command line and one line end,
  // and no prompt is recorded.
  EXPECT_EQ(FormatToolOutput("", command.commandLine(), output, false),
            command.commandLine() + "\r\n");
  EXPECT_TRUE(prompts.prompts.empty());
}

// A nonzero exit code still counts as Exited. The runner passes the code on, 255 included, and
// leaves it to the caller to decide whether that is a failure.
TEST_F(ToolRunnerTest, HowTheToolEndedIsReported) {
  struct Case {
    const char* script;
    ToolRunStatus status;
    int exitCode;
  } cases[] = {
      {"out:fine", ToolRunStatus::Exited, 0},
      {"out:ERROR: bad\\n;exit:255", ToolRunStatus::Exited, 255},
      {"exit:1", ToolRunStatus::Exited, 1},
  };
  for (const Case& c : cases) {
    PrintExactly("");
    Script(c.script);
    ToolRunStatus status = ToolRunStatus::NotStarted;
    // No case expects -1, so a code that was never filled in fails the comparison.
    int exitCode = -1;
    RunAndCollect(ToolCommand(Tool("studiomdl.exe")), &status, &exitCode);
    EXPECT_EQ(status, c.status) << c.script;
    EXPECT_EQ(exitCode, c.exitCode) << c.script;
  }
}

// The tool prints a line, spawns a child for 60 seconds and then sleeps as long itself, so only
// the 300 ms limit can end the run early. What was printed before the cut must still arrive.
TEST_F(ToolRunnerTest, ToolPastItsTimeLimitIsEndedWithItsChildren) {
  PrintExactly("");
  setenv("KW_FAKE_PIDS", temp.File("pids.txt").c_str(), 1);
  Script("out:working\\n;spawn:60000;sleep:60000");
  ToolCommand command(Tool("vtex.exe"));
  command.SetTimeLimitMs(300);
  ToolRunStatus status = ToolRunStatus::NotStarted;
  EXPECT_EQ(RunAndCollect(command, &status), "working\n");
  EXPECT_EQ(status, ToolRunStatus::TimedOut);
  // Ending only the tool would leave the spawned child running, so each process id written to the
  // file is checked.
  for (int64_t pid : test::FakeToolPids(temp.File("pids.txt")))
    EXPECT_FALSE(test::ProcessAlive(pid)) << pid;
}

TEST_F(ToolRunnerTest, OutputOfAnySizeIsKeptWhole) {
  PrintExactly("");
  // 100 000 lines of 80 bytes: far beyond a pipe's buffer, and the errors come last.
  Script("repeat:100000:" + std::string(78, 'x') + "\\r\\n;out:LAST ERROR");
  std::string output = RunAndCollect(ToolCommand(Tool("studiomdl.exe")));
  // Each line is 78 letters plus "\r\n", which makes 80 bytes; 100000 of them and the 10 bytes of
  // "LAST ERROR" give 8000010. A runner that read only after the tool's exit would hang here,
  // because the tool blocks once the pipe is full.
  ASSERT_EQ(output.size(), 100000u * 80u + 10u);
  EXPECT_EQ(output.substr(output.size() - 10), "LAST ERROR");
}

TEST_F(ToolRunnerTest, StandardInputGetsTwoBlanksAndAZeroByteThenEnds) {
  RunAndCollect(ToolCommand(Tool("vtex.exe")));
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  // The length 3 is given because a string built from the literal alone would stop at the zero
  // byte and hold only the two blanks.
  EXPECT_EQ(runs[0].stdinBytes, std::string("  \0", 3));
}

// The run has to end when the tool does, even though the bytes meant for its standard input are
// never read.
TEST_F(ToolRunnerTest, ToolThatNeverReadsItsInputStillFinishes) {
  setenv("KW_FAKE_NO_STDIN", "1", 1);
  PrintExactly("done");
  EXPECT_EQ(RunAndCollect(ToolCommand(Tool("vtex.exe"))), "done");
}

TEST_F(ToolRunnerTest, StandardErrorIsMergedInTheOrderWritten) {
  PrintExactly("");
  Script("out:one\\n;err:two\\n;out:three\\n;err:four\\n");
  // The order across the two channels holds only if both write into the same stream; two pipes
  // read separately could not tell which line came first.
  EXPECT_EQ(RunAndCollect(ToolCommand(Tool("studiomdl.exe"))), "one\ntwo\nthree\nfour\n");
}

TEST_F(ToolRunnerTest, ArgumentsReachTheToolUnchangedWithoutAShell) {
  // Blanks, quotes, a command substitution, a semicolon, backticks and a wildcard: a shell would
  // split or expand these, so an unchanged argument shows that none was involved.
  const std::string tricky = "C:\\my files\\a \"b\" $(rm -rf x);`y` *.tga";
  ToolCommand command(Tool("vtf2tga.exe"));
  command.AddWords(" -nopause -i").AddQuoted(tricky).AddWords(" -o").AddQuoted("");
  RunAndCollect(command);
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  // The empty quoted value arrives as an argument of its own and is not dropped.
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-nopause", "-i", tricky, "-o", ""}));
  // Quotes inside the value are not escaped in this text, so it is for reading and cannot be split
  // back into the arguments.
  EXPECT_EQ(command.commandLine(), Tool("vtf2tga.exe") + " -nopause -i \"" + tricky + "\" -o \"\"");
}

TEST_F(ToolRunnerTest, MissingProgramIsReportedAndOnlyThatRunEnds) {
  ToolRunStatus status = ToolRunStatus::Exited;
  std::string output = RunAndCollect(ToolCommand(temp.File("no-such-tool.exe")), &status);
  // A failed start is reported in two ways: the status tells the caller, and a single error prompt
  // tells the user. Error 2 is ENOENT.
  EXPECT_EQ(status, ToolRunStatus::NotStarted);
  EXPECT_EQ(output, "");
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text,
            "CreateProcess failed with error 2: No such file or directory");
  EXPECT_EQ(prompts.prompts[0].title, "Error");
  EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);

  // The program goes on: the next run works.
  PrintExactly("alive");
  EXPECT_EQ(RunAndCollect(ToolCommand(Tool("vtex.exe")), &status), "alive");
  EXPECT_EQ(status, ToolRunStatus::Exited);
}

// Unlike a missing program, this file exists but may not be executed, which gives error 13,
// EACCES, and again NotStarted.
TEST_F(ToolRunnerTest, FileThatIsNotAProgramIsReported) {
  std::string path = temp.Write("notes.exe", "just text\n");
  ToolRunStatus status = ToolRunStatus::Exited;
  RunAndCollect(ToolCommand(path), &status);
  EXPECT_EQ(status, ToolRunStatus::NotStarted);
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "CreateProcess failed with error 13: Permission denied");
}

class WindowsExecutableTest : public ToolRunnerTest {
 protected:
  std::string WindowsTool() {
    std::string path = temp.Write("sdk/studiomdl.exe", "MZ\x90\0 pretend PE image");
    // The file is made executable so that a missing permission, as in the test above, cannot be
    // what decides the outcome.
    chmod(path.c_str(), 0755);
    return path;
  }
};

TEST_F(WindowsExecutableTest, StartsThroughTheLauncherWithTheToolFirst) {
  // Our fake vtex plays the launcher and records what it was given.
  ToolCommand command(WindowsTool());
  command.SetWindowsLauncher(Tool("vtex.exe")).AddWords(" -game").AddQuoted("/games/mod");
  ToolRunStatus status = ToolRunStatus::NotStarted;
  RunAndCollect(command, &status);
  EXPECT_EQ(status, ToolRunStatus::Exited);
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  // The launcher gets the path of the tool as its first argument, and the tool's own arguments
  // follow in their order.
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{command.program(), "-game", "/games/mod"}));
}

TEST_F(WindowsExecutableTest, MissingLauncherRunsNothingAndSaysWhy) {
  ToolCommand command(WindowsTool());
  command.SetWindowsLauncher("kw-no-such-launcher");
  ToolRunStatus status = ToolRunStatus::Exited;
  RunAndCollect(command, &status);
  EXPECT_EQ(status, ToolRunStatus::NotStarted);
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].title, "Error");
  // The message must name both the tool and the launcher that was looked for. Only these parts are
  // searched for, so the rest of the wording may change.
  EXPECT_NE(prompts.prompts[0].text.find(command.program() + " is a Windows program"),
            std::string::npos);
  EXPECT_NE(prompts.prompts[0].text.find("\"kw-no-such-launcher\", which was not found on PATH"),
            std::string::npos);
  EXPECT_TRUE(Runs().empty());
}

// Blanks around words only separate them, so leading and trailing ones add no empty arguments. "[1
// 0 0]" goes through AddWords and becomes three arguments, while the quoted path with a blank
// stays one; its quotes appear in the command line but not in the argument.
TEST(ToolCommand, WordsAreSplitAtBlanksAndQuotedValuesStayWhole) {
  ToolCommand command("/sdk/vtex.exe");
  command.AddWords(" -nopause").AddWords(" -shader ").AddWords("VertexLitGeneric");
  command.AddWords(" -vmtparam $envmaptint ").AddWords("[1 0 0]");
  command.AddWords(" -vmtparam $bumpmap").AddQuoted("models\\props/wood n");
  EXPECT_EQ(command.commandLine(),
            "/sdk/vtex.exe -nopause -shader VertexLitGeneric -vmtparam $envmaptint [1 0 0] "
            "-vmtparam $bumpmap \"models\\props/wood n\"");
  EXPECT_EQ(command.arguments(),
            (std::vector<std::string>{"-nopause", "-shader", "VertexLitGeneric", "-vmtparam",
                                      "$envmaptint", "[1", "0", "0]", "-vmtparam", "$bumpmap",
                                      "models\\props/wood n"}));
}

// A folder counts as existing too, so a true result does not mean that the path can be run.
TEST(ToolRunnerFileExists, FilesAndFoldersExistOthersNot) {
  test::TempDir temp;
  EXPECT_TRUE(ToolRunner::FileExists(temp.Write("a.exe", "x")));
  EXPECT_TRUE(ToolRunner::FileExists(temp.str()));
  EXPECT_FALSE(ToolRunner::FileExists(temp.File("b.exe")));
  EXPECT_FALSE(ToolRunner::FileExists(""));
}

}  // namespace
}  // namespace kw
