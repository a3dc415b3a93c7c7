// The job model: output and verdict reach the owner's thread in order, a second job is refused
// while one runs, Stop and the job's end take the tool's whole process tree with them, and the
// work's messages are shown on the owner's thread.
#include "tools/Job.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "FakeToolFixture.h"
#include "tools/JobToolRun.h"

namespace kw {
namespace {

class JobTest : public test::FakeToolFixture {
 protected:
  void SetUp() override {
    FakeToolFixture::SetUp();
    if (IsSkipped()) return;
    setenv("KW_FAKE_PIDS", PidsPath().c_str(), 1);
  }

  std::string PidsPath() const { return temp.File("pids.txt"); }

  // Runs the owner's event loop until the job has finished (a minute at most, so that a fault
  // fails the test instead of hanging it).
  void WaitForEnd(Job& job) {
    if (!job.IsRunning()) return;
    QEventLoop loop;
    QObject::connect(&job, &Job::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_FALSE(job.IsRunning()) << "the job did not finish";
  }

  // A work that runs the fake vtex with the given script.
  JobWork ToolWork(const std::string& script) {
    Script(script);
    PrintExactly("");
    ToolCommand command(Tool("vtex.exe"));
    return [command](JobControl& control) {
      JobToolRun run = RunToolInJob(control, command, {}, false);
      if (std::optional<JobVerdict> ended = VerdictOfRun("vtex", run, command)) return *ended;
      return JobVerdict::Success("ran");
    };
  }

  void ExpectNoProcessLeft() {
    std::vector<int64_t> pids = test::FakeToolPids(PidsPath());
    EXPECT_FALSE(pids.empty());
    for (int64_t pid : pids) EXPECT_FALSE(test::ProcessAlive(pid)) << "process " << pid;
  }

  int argc_ = 1;
  char name_[4] = "job";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication app_{argc_, argv_};
};

TEST_F(JobTest, OutputArrivesInOrderAndTheVerdictLast) {
  Job job(prompts);
  std::string seen;
  std::vector<std::string> events;
  QObject::connect(&job, &Job::Output, [&](const std::string& text) {
    seen += text;
    events.push_back("output");
  });
  QObject::connect(&job, &Job::Finished, [&](const JobVerdict& verdict) {
    events.push_back("finished:" + verdict.Line());
    EXPECT_FALSE(job.IsRunning());
  });
  ASSERT_TRUE(job.Start([](JobControl& control) {
    for (int i = 0; i < 1000; ++i) control.Output(std::to_string(i) + ",");
    return JobVerdict::Failure("on purpose");
  }));
  EXPECT_TRUE(job.IsRunning());
  WaitForEnd(job);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += std::to_string(i) + ",";
  EXPECT_EQ(seen, expected);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "finished:FAILED: on purpose");
  EXPECT_EQ(std::count(events.begin(), events.end(), "finished:FAILED: on purpose"), 1);
  EXPECT_EQ(job.LastVerdict().outcome, JobOutcome::Failed);
}

// Progress lines are part of the log and are told apart, each after the log text that holds it,
// in order: a page shows them elsewhere without a second way from the worker.
TEST_F(JobTest, ProgressLinesArePartOfTheLogAndToldApartInOrder) {
  Job job(prompts);
  std::string seen;
  std::vector<std::string> progress;
  QObject::connect(&job, &Job::Output, [&](const std::string& text) { seen += text; });
  QObject::connect(&job, &Job::Progress, [&](const std::string& line) {
    EXPECT_NE(seen.find(line), std::string::npos) << line << " came before its log text";
    progress.push_back(line);
  });
  ASSERT_TRUE(job.Start([](JobControl& control) {
    for (int i = 0; i < 200; ++i) {
      control.Output("tool " + std::to_string(i) + "\r\n");
      if (i % 50 == 0) control.Progress("row " + std::to_string(i) + "\r\n");
    }
    return JobVerdict::Success("done");
  }));
  WaitForEnd(job);
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    expected += "tool " + std::to_string(i) + "\r\n";
    if (i % 50 == 0) expected += "row " + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(progress,
            (std::vector<std::string>{"row 0\r\n", "row 50\r\n", "row 100\r\n", "row 150\r\n"}));
}

TEST_F(JobTest, ASecondStartWhileOneRunsStartsNothing) {
  Job job(prompts);
  ASSERT_TRUE(job.Start(ToolWork("sleep:300")));
  EXPECT_FALSE(job.Start(ToolWork("sleep:300")));
  WaitForEnd(job);
  EXPECT_EQ(test::FakeToolPids(PidsPath(), "tool").size(), 1u);
  // Once it has ended, the job takes the next one.
  EXPECT_TRUE(job.Start(ToolWork("")));
  WaitForEnd(job);
  EXPECT_EQ(test::FakeToolPids(PidsPath(), "tool").size(), 2u);
}

TEST_F(JobTest, StopEndsAHungToolWithEverythingItStarted) {
  Job job(prompts);
  QObject::connect(&job, &Job::Output, [&](const std::string& text) {
    if (text.find("hanging") != std::string::npos) job.Stop();
  });
  ASSERT_TRUE(job.Start(ToolWork("spawn:120000;out:hanging\\n;sleep:120000")));
  WaitForEnd(job);
  EXPECT_EQ(job.LastVerdict().outcome, JobOutcome::Stopped);
  EXPECT_EQ(job.LastVerdict().Line(), "STOPPED: vtex was stopped");
  EXPECT_EQ(test::FakeToolPids(PidsPath(), "child").size(), 1u);
  ExpectNoProcessLeft();
}

TEST_F(JobTest, AJobDestroyedWhileItRunsTakesItsToolWithIt) {
  {
    Job job(prompts);
    ASSERT_TRUE(job.Start(ToolWork("spawn:120000;sleep:120000")));
    // Wait until the tool and its child are there.
    for (int i = 0; i < 500 && test::FakeToolPids(PidsPath()).size() < 2; ++i) QThread::msleep(10);
  }
  ExpectNoProcessLeft();
}

TEST_F(JobTest, MessagesOfTheWorkAreShownOnTheOwnersThread) {
  class ThreadNotingPrompts : public Prompts {
   public:
    PromptAnswer Show(std::string_view text, std::string_view, PromptIcon, PromptButtons) override {
      shownOn = QThread::currentThread();
      shownText = text;
      return PromptAnswer::Cancel;
    }
    QThread* shownOn = nullptr;
    std::string shownText;
  } noting;
  Job job(noting);
  std::atomic<bool> cancelled{false};
  job.Start([&](JobControl& control) {
    cancelled = control.JobPrompts().Show("Go on?", "Question", PromptIcon::Question,
                                          PromptButtons::OkCancel) == PromptAnswer::Cancel;
    return JobVerdict::Success("asked");
  });
  WaitForEnd(job);
  EXPECT_EQ(noting.shownOn, QThread::currentThread());
  EXPECT_EQ(noting.shownText, "Go on?");
  EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace kw
