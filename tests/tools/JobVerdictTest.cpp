// Verdicts from the evidence: how a tool run ended, the tool's first ERROR line, and the files a
// tool wrote, found without regard to letter case and told apart from those already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/TempDir.h"
#include "tools/JobToolRun.h"
#include "tools/WrittenFiles.h"

namespace kw {
namespace {

// Checks the evidence used to judge a tool run: the verdict drawn from its status and exit code,
// the error line picked from its output, and the files that appeared or changed in a folder. The
// verdict and error line cases use hand-made values, so no process starts. The file cases write to
// a scratch folder, where order matters: a watch takes what exists at its construction as the
// baseline, so it must be made before the writes that should count.
TEST(VerdictOfRun, EveryWayARunEndsHasItsVerdict) {
  struct Case {
    ToolRunStatus status;
    int exitCode;
    const char* errorLine;
    const char* expected;  // the verdict line, or "" for none (the caller judges the rest)
  } cases[] = {
      {ToolRunStatus::Exited, 0, "", ""},
      {ToolRunStatus::Exited, 0, "ERROR: seen but not judged here", ""},
      {ToolRunStatus::Exited, 255, "ERROR: Aborted Processing on 'x.mdl'",
       "FAILED: studiomdl exited with 255: ERROR: Aborted Processing on 'x.mdl'"},
      {ToolRunStatus::Exited, 1, "", "FAILED: studiomdl exited with 1"},
      {ToolRunStatus::Crashed, 0, "", "FAILED: studiomdl crashed"},
      {ToolRunStatus::NotStarted, 0, "", "FAILED: studiomdl could not be started"},
      {ToolRunStatus::Stopped, 0, "", "STOPPED: studiomdl was stopped"},
      {ToolRunStatus::TimedOut, 0, "",
       "FAILED: studiomdl ran longer than its time limit of 30 s and was stopped"},
  };
  ToolCommand command("studiomdl.exe");
  // The limit is set in milliseconds but reported in seconds, so 30000 here becomes the "30 s" of
  // the timed-out row.
  command.SetTimeLimitMs(30000);
  for (const Case& c : cases) {
    JobToolRun run;
    run.result = {c.status, c.exitCode};
    run.firstErrorLine = c.errorLine;
    std::optional<JobVerdict> verdict = VerdictOfRun("studiomdl", run, command);
    // A missing verdict compares as an empty string, which is what both rows with exit code 0
    // expect, even the one with an error line.
    EXPECT_EQ(verdict ? verdict->Line() : "", c.expected) << c.expected;
  }
}

// The match is tied to the start of a line and needs no colon after the word. The line comes back
// without its CR LF or LF, and the end of the output also ends a line.
TEST(FirstErrorLine, IsTheFirstLineThatBeginsWithError) {
  struct Case {
    const char* output;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"all fine\r\nWARNING: odd\r\n", ""},
      {"a\r\nERROR: first\r\nERROR: second\r\n", "ERROR: first"},
      {"a\nERROR: one line, whole: with (everything) after\nb",
       "ERROR: one line, whole: with (everything) after"},
      {"ERROR at the start", "ERROR at the start"},
      {"text ERROR: inside a line\r\n", ""},
      {"ERROR: last line without an end", "ERROR: last line without an end"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstErrorLine(c.output), c.expected) << c.output;
}

class WrittenFilesTest : public testing::Test {
 protected:
  void Write(const std::string& relative, const std::string& bytes = "x") {
    std::filesystem::path path = temp.File(relative);
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is closed at the end of this statement and the bytes are in
    // the file before the watch looks again.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  test::TempDir temp;
};

TEST_F(WrittenFilesTest, FindsTheFilesOfAStemWhateverTheirLetterCase) {
  // The watch starts before the folder under models exists, so folders created later must be found
  // too.
  WrittenFilesWatch watch(temp.str(), "models/Props/Crate01");
  // Under wine the compiler may write some files lower-cased and keep the case of others.
  Write("models/props/crate01.mdl");
  Write("models/props/crate01.vvd");
  Write("models/Props/Crate01.dx90.vtx");
  Write("models/props/crate01_gibs.mdl");  // another model
  Write("models/props/crate02.mdl");
  // The result is in byte order, where the capital P of "Props" sorts before the small p. Hence
  // the .vtx file comes first although it was written last.
  EXPECT_EQ(watch.Written(),
            (std::vector<std::string>{"models/Props/Crate01.dx90.vtx", "models/props/crate01.mdl",
                                      "models/props/crate01.vvd"}));
}

TEST_F(WrittenFilesTest, FilesLeftFromAnEarlierRunDoNotCount) {
  Write("materials/wood.vtf", "old");
  Write("materials/wood.vmt", "old");
  WrittenFilesWatch watch(temp.str(), "materials/wood");
  EXPECT_TRUE(watch.Written().empty());
  // The content grows from 3 bytes to 14, so noticing the rewrite need not rest on a timestamp
  // difference alone. The untouched .vmt stays out of the result.
  Write("materials/wood.vtf", "new and longer");
  EXPECT_EQ(watch.Written(), (std::vector<std::string>{"materials/wood.vtf"}));
}

TEST_F(WrittenFilesTest, AMissingFolderWatchesNothing) {
  WrittenFilesWatch watch(temp.File("no-such-game"), "models/x");
  EXPECT_TRUE(watch.Written().empty());
  EXPECT_TRUE(HasExtensionIgnoringCase("a/b.MDL", ".mdl"));
  EXPECT_FALSE(HasExtensionIgnoringCase("a/b.mdl.txt", ".mdl"));
}

}  // namespace
}  // namespace kw
