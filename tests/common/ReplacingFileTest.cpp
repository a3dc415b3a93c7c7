// The one temporary-and-rename: which leftovers the cleanup takes (named as now, or as earlier
// versions named a rewrite's temporaries), the lock a live temporary holds against it, and the
// replacement staying its writer's own until it takes the old file's identity.
#include "common/ReplacingFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "common/Platform.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
long EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}
#endif

TEST(StaleTemporaries, BothNamingsAreRecognisedAndOnlyLeftoversRemoved) {
#ifdef _WIN32
  GTEST_SKIP() << "a process that is surely gone is made with fork(), POSIX only";
#else
  test::TempDir dir;
  const std::string gone = std::to_string(EndedProcess());
  const std::string self = std::to_string(getpid());
  const std::string parent = std::to_string(getppid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"body.smd.kwtmp" + gone + "_7", true},           // an output file's, of a killed run
      {"ref.smd.kwtmp" + gone, true},                   // an earlier version's rewrite
      {"body.smd.kwtmp" + gone + "_4294967295", true},  // the last count
      {"body.smd.kwtmp" + self + "_1", false},          // this process writes it
      {"ref.smd.kwtmp" + self, false},
      {"body.smd.kwtmp" + parent + "_1", false},  // its process runs
      {"ref.smd.kwtmp" + parent, false},
      {".kwtmp" + gone + "_1", false},  // no file it would replace
      {"body.smd.kwtmp" + gone + "_", false},
      {"body.smd.kwtmp" + gone + "_0", false},
      {"body.smd.kwtmp" + gone + "_x", false},
      {"body.smd.kwtmp" + gone + "_1x", false},
      {"body.smd.kwtmp_" + gone, false},
      {"body.smd.kwtmp", false},
      {"body.smd.kwtmp0", false},
      {"body.smd.kwtmp1234567890", false},  // no process number has 10 digits
      {"body.smd.kwtmpx" + gone, false},
      {"body.smd.tmp" + gone, false},
  };
  for (const auto& c : cases) dir.Write(c.name, "x");
  // Named like a leftover, but no regular file of ours: a link (its target stays), a folder.
  const std::string link = "link.smd.kwtmp" + gone + "_1";
  fs::create_symlink(dir.Write("target.smd", "kept"), dir.File(link));
  fs::create_directory(dir.File("folder.smd.kwtmp" + gone + "_1"));

  EXPECT_EQ(RemoveStaleTemporaries(dir.str()), 3);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.File(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_symlink(dir.File(link)));
  EXPECT_EQ(test::ReadFile(dir.File("target.smd")), "kept");
  EXPECT_TRUE(fs::is_directory(dir.File("folder.smd.kwtmp" + gone + "_1")));
  EXPECT_EQ(RemoveStaleTemporaries(dir.str()), 0);
#endif
}

// No system runs a process of number 999999999 (Linux numbers stop at 2^22, Windows' stay far
// below): the leftovers of both namings go on every system, this process's own stay.
TEST(StaleTemporaries, BothNamingsAreRecognisedOnEverySystem) {
  test::TempDir dir;
  const std::string self = std::to_string(platform::ProcessId());
  for (const std::string& name :
       {std::string("body.smd.kwtmp999999999_3"), std::string("ref.smd.kwtmp999999999"),
        "body.smd.kwtmp" + self + "_3", "ref.smd.kwtmp" + self})
    dir.Write(name, "x");
  EXPECT_EQ(RemoveStaleTemporaries(dir.str()), 2);
  EXPECT_FALSE(fs::exists(dir.File("body.smd.kwtmp999999999_3")));
  EXPECT_FALSE(fs::exists(dir.File("ref.smd.kwtmp999999999")));
  EXPECT_TRUE(fs::exists(dir.File("body.smd.kwtmp" + self + "_3")));
  EXPECT_TRUE(fs::exists(dir.File("ref.smd.kwtmp" + self)));
}

// A cleanup for one file leaves the other files' leftovers, and takes that file's of both namings.
TEST(StaleTemporaries, ACleanupForOneFileTakesOnlyItsLeftovers) {
#ifdef _WIN32
  GTEST_SKIP() << "a process that is surely gone is made with fork(), POSIX only";
#else
  test::TempDir dir;
  const long gone = EndedProcess();
  const std::string mine = TemporaryName(dir.File("ref.smd"), gone, 2);
  const std::string mineOfEarlierVersion = dir.File("ref.smd.kwtmp") + std::to_string(gone);
  const std::string longerName = TemporaryName(dir.File("ref.smd.bak"), gone, 2);
  const std::string other = TemporaryName(dir.File("other.smd"), gone, 2);
  for (const std::string& path : {mine, mineOfEarlierVersion, longerName, other})
    dir.Write(fs::path(path).filename().string(), "x");
  EXPECT_EQ(RemoveStaleTemporaries(dir.str(), "ref.smd"), 2);
  EXPECT_FALSE(fs::exists(mine));
  EXPECT_FALSE(fs::exists(mineOfEarlierVersion));
  EXPECT_TRUE(fs::exists(longerName));
  EXPECT_TRUE(fs::exists(other));
#endif
}

// The number of a gone process comes back to a new one; the lock a writer holds from the moment
// it made its temporary is what keeps a cleanup away from it. A leftover's lock is free.
TEST(StaleTemporaries, ATemporaryWhoseLockIsHeldStays) {
#ifdef _WIN32
  GTEST_SKIP() << "advisory locks are POSIX; Windows removes no file that is open";
#else
  test::TempDir dir;
  const std::string held = TemporaryName(dir.File("body.smd"), EndedProcess(), 1);
  dir.Write(fs::path(held).filename().string(), "x");
  const int holder = ::open(held.c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_EQ(RemoveStaleTemporaries(dir.str()), 0);
  ::close(holder);
  EXPECT_EQ(RemoveStaleTemporaries(dir.str()), 1);

  Result<ReplacingFile> writing = ReplacingFile::Create(dir.File("model.qc"));
  ASSERT_TRUE(writing.ok()) << writing.error();
  const int probe = ::open(writing->TemporaryPath().c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "a live temporary holds its lock";
  ::close(probe);
  EXPECT_TRUE(writing->Commit(true).ok());
#endif
}

// Until it takes the identity of the file it replaces, the replacement is its writer's alone: a
// file of mode 0600 is never readable by others through its temporary. A new file gets the mode
// new files get (umask). Set-user and set-group bits survive the writes.
TEST(ReplacingFile, TheTemporaryIsPrivateUntilItTakesTheOldIdentity) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX mode bits; Windows files keep none";
#else
  test::TempDir dir;
  const mode_t umaskWas = ::umask(022);
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0644), fs::perms(06755)}) {
    const std::string path = dir.Write("tool", "old");
    fs::permissions(path, mode);
    Result<ReplacingFile> file = ReplacingFile::Create(path);
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(fs::status(file->TemporaryPath()).permissions(), fs::perms(0600));
    ASSERT_GE(std::fputs("new bytes", file->File()), 0);
    ASSERT_EQ(std::fflush(file->File()), 0);
    ASSERT_TRUE(file->Commit(true).ok());
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_EQ(test::ReadFile(path), "new bytes");
  }
  Result<ReplacingFile> fresh = ReplacingFile::Create(dir.File("fresh.qc"));
  ASSERT_TRUE(fresh.ok()) << fresh.error();
  ASSERT_TRUE(fresh->Commit(true).ok());
  EXPECT_EQ(fs::status(dir.File("fresh.qc")).permissions(), fs::perms(0644));
  ::umask(umaskWas);
#endif
}

}  // namespace
}  // namespace kw
