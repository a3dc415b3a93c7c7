// What the material rename does to the file beyond its text: a file that is not a regular file
// is refused at once, the rewritten file keeps its owner, group and mode, a file with a second
// hard link is refused, and a temporary left by a killed run is removed by the next run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/ReplacingFile.h"
#include "smdtools/SmdInfo.h"
#include "smdtools/SmdReplaceAll.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

const std::string kSmd = "triangles\nmetal\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n";

class RewriteIdentity : public testing::Test {
 protected:
  ReplaceAllOutcome Rename(const std::string& path) {
    return ReplaceAll({path, "metal", "wood", "kilnworks", false}, prompts);
  }
  struct stat StatOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
  }
  // The number of a process that has ended.
  static long EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
  }

  test::TempDir dir;
  test::RecordingPrompts prompts;
};

TEST_F(RewriteIdentity, WhatIsNoRegularFileIsRefusedAtOnce) {
  const std::string fifo = dir.File("fifo.smd");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir.File("folder.smd"));
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {fifo, "not a regular file but a FIFO"},
      {"/dev/zero", "not a regular file but a device"},
      {"/dev/urandom", "not a regular file but a device"},
      {dir.File("folder.smd"), "not a regular file but a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DescribeReferenceSmd(c.path).text,
              "Unable to open " + c.path + ": " + c.reason + "\r\n");
    prompts.prompts.clear();
    EXPECT_EQ(Rename(c.path), ReplaceAllOutcome::Failed);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"Unable to read " + c.path + "\r\n" + c.reason});
  }
}

// The new file is made by whoever runs the rename (root, on another user's file); it takes the
// owner, group and mode of the file it replaces before it is renamed over it.
TEST_F(RewriteIdentity, TheRenamedFileKeepsOwnerGroupAndMode) {
  const std::string path = dir.Write("ref.smd", kSmd);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  }
  const struct stat before = StatOf(path);
  EXPECT_EQ(Rename(path), ReplaceAllOutcome::Replaced);
  const struct stat after = StatOf(path);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the name
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// Renaming a new file over one name would leave the other name with the old text: refused, and
// both names keep the same file.
TEST_F(RewriteIdentity, AFileWithASecondHardLinkIsRefused) {
  const std::string path = dir.Write("ref.smd", kSmd);
  const std::string other = dir.File("copy.smd");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  EXPECT_EQ(Rename(path), ReplaceAllOutcome::Failed);
  EXPECT_EQ(prompts.Texts().back(),
            "Unable to write " + path +
                "\r\nThe file has 2 hard links: a new file renamed over this name would leave "
                "the other names with the old text");
  EXPECT_EQ(test::ReadFile(path), kSmd);
  EXPECT_EQ(StatOf(path).st_ino, StatOf(other).st_ino);
}

// Only a temporary of this file whose process has ended and that nobody holds is taken away,
// whether named as temporaries are now or as earlier versions named a rewrite's.
TEST_F(RewriteIdentity, AStaleTemporaryOfAnEarlierRunIsRemoved) {
  const std::string path = dir.Write("ref.smd", kSmd);
  const long ended = EndedProcess();
  const std::string stale = TemporaryName(path, ended, 1);
  const std::string staleOfEarlierVersion = path + ".kwtmp" + std::to_string(ended);
  const std::string held = path + ".kwtmp" + std::to_string(EndedProcess());
  const std::string running = TemporaryName(path, getppid(), 1);
  const std::string notOurs = dir.File("other.smd.kwtmp") + std::to_string(ended);
  const std::string noNumber = path + ".kwtmpx";
  for (const std::string& file : {stale, staleOfEarlierVersion, held, running, notOurs, noNumber})
    dir.Write(fs::path(file).filename().string(), "a temporary");
  const int holder = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  EXPECT_EQ(Rename(path), ReplaceAllOutcome::Replaced);
  ::close(holder);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(staleOfEarlierVersion));
  for (const std::string& file : {held, running, notOurs, noNumber})
    EXPECT_TRUE(fs::exists(file)) << file;
  // Nothing else: the rewrite's own temporary became the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 5);
  EXPECT_EQ(test::ReadFile(path), "triangles\nwood\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n");
}

}  // namespace
}  // namespace kw
