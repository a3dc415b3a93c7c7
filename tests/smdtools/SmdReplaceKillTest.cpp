// A replacement killed (SIGKILL) at any moment leaves the file either as it was or completely
// replaced: the new text only ever reaches the file's name by a rename.
#include <gtest/gtest.h>
#include <signal.h>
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
  const std::string block = "metal\n0 0.0 0.0 0.0 0.0 0.0 1.0 0.5 0.5 2 0 0.75 1 0.25\n";
  while (original.size() < (24u << 20)) original += block;
  for (size_t at = 0; at < original.size(); at += block.size()) {
    replaced += "wood\r\n0 0.0 0.0 0.0 0.0 0.0 1.0 0.5 0.5 2 0 0.75 1 0.25\r\n";
  }
  const std::string path = dir.File("big.smd");

  int untouched = 0, complete = 0;
  for (int delayMs : {0, 2, 5, 10, 20, 40, 80, 160, 1000}) {
    dir.Write("big.smd", original);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SmdReplaceResult result = ReplaceInSmdFile(path, "metal", "wood");
      _exit(result.failure == SmdReplaceFailure::None ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    const std::string now = test::ReadFile(path);
    const bool asBefore = now == original, asAfter = now == replaced;
    EXPECT_TRUE(asBefore || asAfter) << "killed after " << delayMs << " ms: " << now.size()
                                     << " bytes, neither the old nor the new text";
    untouched += asBefore;
    complete += asAfter;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path() != path) std::filesystem::remove(entry.path());  // a killed writer's temp
  }
  // The delays reach from before the first byte to after the end.
  EXPECT_GT(untouched, 0);
  EXPECT_GT(complete, 0);
}

}  // namespace
}  // namespace kw
