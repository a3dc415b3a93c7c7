// WaitForToolJob: the worker runs the tool while the waiting thread sweeps the progress bar and
// hands on the output as it arrives; when it returns the job holds everything.
#include "tools/ToolJob.h"

#include <gtest/gtest.h>

#include "FakeToolFixture.h"

namespace kw {
namespace {

class RecordingProgress : public ToolProgress {
 public:
  void SetRange(int minimum, int maximum) override { ranges.emplace_back(minimum, maximum); }
  void SetPosition(int position) override { positions.push_back(position); }
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions;
};

class ToolJobTest : public test::FakeToolFixture {
 protected:
  ToolJob Job(const std::string& tool) {
    ToolJob job;
    job.command = ToolCommand(Tool(tool));
    job.prompts = &prompts;
    return job;
  }
};

TEST_F(ToolJobTest, ProgressSweepsFromOneAndEndsAtHundred) {
  PrintExactly("");
  Script("sleep:400;out:done");
  ToolJob job = Job("studiomdl.exe");
  RecordingProgress progress;
  WaitForToolJob(job, &progress);
  EXPECT_EQ(job.status, ToolRunStatus::Finished);
  EXPECT_EQ(job.output, "done");
  ASSERT_EQ(progress.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
  // 0 at the start, then 1, 2, 3 ... one step per 10 ms wait, and 100 at the end.
  ASSERT_GE(progress.positions.size(), 5u);
  EXPECT_EQ(progress.positions.front(), 0);
  for (size_t i = 1; i + 1 < progress.positions.size() && i <= 100; ++i)
    EXPECT_EQ(progress.positions[i], static_cast<int>(i));
  EXPECT_EQ(progress.positions.back(), 100);
}

TEST_F(ToolJobTest, OutputArrivesWhileTheToolRuns) {
  PrintExactly("");
  Script("out:first\\n;sleep:500;out:second\\n");
  ToolJob job = Job("vtex.exe");
  std::vector<std::string> seen;
  bool runningDuringCallback = true;
  WaitForToolJob(job, nullptr, [&](std::string_view fresh, std::string_view all) {
    seen.emplace_back(all);
    runningDuringCallback = runningDuringCallback && ToolJobRunning();
    EXPECT_EQ(all.substr(all.size() - fresh.size()), fresh);
  });
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), "first\n");  // shown before the tool printed the rest
  EXPECT_EQ(seen.back(), "first\nsecond\n");
  EXPECT_EQ(job.output, "first\nsecond\n");
  EXPECT_TRUE(runningDuringCallback);
  EXPECT_FALSE(ToolJobRunning());
}

TEST_F(ToolJobTest, JobThatCannotStartReportsFromTheWorkerAndReturns) {
  ToolJob job;
  job.command = ToolCommand(temp.File("missing.exe"));
  job.prompts = &prompts;
  RecordingProgress progress;
  WaitForToolJob(job, &progress);
  EXPECT_EQ(job.status, ToolRunStatus::NotStarted);
  EXPECT_EQ(
      prompts.Texts(),
      (std::vector<std::string>{"CreateProcess failed with error 2: No such file or directory"}));
  EXPECT_EQ(progress.positions.back(), 100);
  EXPECT_FALSE(ToolJobRunning());
}

}  // namespace
}  // namespace kw
