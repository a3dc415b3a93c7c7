// A rename killed (SIGKILL) at any moment leaves the file either as it was or completely
// renamed, with its mode either way: the new text only ever reaches the file's name by a rename,
// after the new file has taken the old one's mode. The temporary a killed run leaves is gone
// after the next run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "smdtools/SmdMaterialReplace.h"
#include "support/TempDir.h"

namespace kw {
namespace {

TEST(SmdReplaceKill, FileIsUntouchedOrWhollyReplaced) {
  test::TempDir dir;
  std::string original, replaced;
  const std::string vertex = "0 0.0 0.0 0.0 0.0 0.0 1.0 0.5 0.5 2 0 0.75 1 0.25\r\n";
  original = replaced = "triangles\r\n";
  while (original.size() < (24u << 20)) {
    original += "metal\r\n" + vertex + vertex + vertex;
    replaced += "wood\r\n" + vertex + vertex + vertex;
  }
  const std::string path = dir.File("big.smd");

  int untouched = 0, complete = 0;
  // The last run is let finish, so one run always reaches the end however slow the build.
  constexpr int kToTheEnd = -1;
  for (int delayMs : {0, 2, 5, 10, 20, 40, 80, 160, kToTheEnd}) {
    dir.Write("big.smd", original);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SmdReplaceResult result = ReplaceInSmdFile(path, "metal", "wood");
      _exit(result.failure == SmdReplaceFailure::None ? 0 : 1);
    }
    if (delayMs != kToTheEnd) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);

    const std::string now = test::ReadFile(path);
    const bool asBefore = now == original, asAfter = now == replaced;
    EXPECT_TRUE(asBefore || asAfter) << "killed after " << delayMs << " ms: " << now.size()
                                     << " bytes, neither the old nor the new text";
    struct stat file {};
    ASSERT_EQ(stat(path.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 07777, 0640u) << "killed after " << delayMs << " ms";
    untouched += asBefore;
    complete += asAfter;

    // The next run takes away what the killed one left; the file is then wholly renamed.
    EXPECT_EQ(ReplaceInSmdFile(path, "metal", "wood").failure, SmdReplaceFailure::None);
    EXPECT_TRUE(test::ReadFile(path) == replaced);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1u) << "killed after " << delayMs << " ms: a temporary is left";
  }
  // The delays reach from before the first byte to after the end.
  EXPECT_GT(untouched, 0);
  EXPECT_GT(complete, 0);
}

}  // namespace
}  // namespace kw
