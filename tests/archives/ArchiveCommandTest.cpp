// `kilnworks archive list|extract|verify` as a person runs it: what it prints and its exit
// status (0 done, 1 failed, 2 usage).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archives/writer/TestArchiveWriter.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "support/UsageError.h"

namespace kw {
namespace {

using test::RunKilnworks;
using test::TempDir;
using test::TestEntry;

class ArchiveCommand : public testing::Test {
 protected:
  void SetUp() override {
    if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
    const test::TestVpk vpk = test::MakeTestVpk({
        {"a.txt", "xyz", 0, -1},
        {"models/b.mdl", "0123456789", 4, 0},
        {"models/sub/c.vvd", std::string(1000, 'c'), 0, 0},
    });
    archive_ = dir_.Write("pak01_dir.vpk", vpk.directory);
    dir_.Write("pak01_000.vpk", vpk.parts[0]);
  }
  test::CommandRun Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"archive"};
    all.insert(all.end(), args.begin(), args.end());
    return RunKilnworks(all, dir_.File("config"));
  }

  TempDir dir_;
  std::string archive_;
};

TEST_F(ArchiveCommand, ListsPathSizeAndWhereEachEntryIsStored) {
  const test::CommandRun all = Run({"list", archive_});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // The tree is grouped by extension: mdl, txt, vvd. b.mdl's data is first in _000.vpk (after
  // its 4 preload bytes), c.vvd's after it; a.txt is in the directory file after the tree.
  const size_t dataStart = test::MakeTestVpk({{"a.txt", "xyz", 0, -1},
                                              {"models/b.mdl", "0123456789", 4, 0},
                                              {"models/sub/c.vvd", std::string(1000, 'c'), 0, 0}})
                               .directory.size() -
                           3 - 2 * 28 - 48;  // the data, two part MD5 records, the MD5s
  EXPECT_EQ(all.out,
            "models/b.mdl\t10\tpreload 4 + 000 @ 0\n"
            "a.txt\t3\tdir @ " +
                std::to_string(dataStart) +
                "\n"
                "models/sub/c.vvd\t1000\t000 @ 6\n");
  EXPECT_NE(all.err.find("3 entries, 1013 bytes"), std::string::npos) << all.err;

  const test::CommandRun some = Run({"list", archive_, "MODELS/**"});
  EXPECT_EQ(some.exitCode, 0) << some.err;
  EXPECT_EQ(some.out, "models/b.mdl\t10\tpreload 4 + 000 @ 0\nmodels/sub/c.vvd\t1000\t000 @ 6\n");

  const test::CommandRun none = Run({"list", archive_, "maps/*"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("maps/*"), std::string::npos) << none.err;
}

TEST_F(ArchiveCommand, ListsAGmaAddon) {
  const std::string gma = test::MakeTestGma({{"lua/autorun/a.lua", "print(1)"}});
  const test::CommandRun run = Run({"list", dir_.Write("addon.gma", gma)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The file's data comes last but for the addon's CRC.
  EXPECT_EQ(run.out, "lua/autorun/a.lua\t8\taddon @ " + std::to_string(gma.size() - 8 - 4) + "\n");
}

TEST_F(ArchiveCommand, ExtractsAndVerifies) {
  const test::CommandRun run = Run({"extract", archive_, "-o", dir_.File("out"), "--jobs", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Extracted 3 files (1013 bytes) into " + dir_.File("out") + "\n");
  EXPECT_EQ(test::ReadFile(dir_.File("out/models/b.mdl")), "0123456789");
  EXPECT_EQ(test::ReadFile(dir_.File("out/models/sub/c.vvd")), std::string(1000, 'c'));
  EXPECT_EQ(test::ReadFile(dir_.File("out/a.txt")), "xyz");
  const test::CommandRun verify = Run({"verify", archive_});
  EXPECT_EQ(verify.exitCode, 0) << verify.err;
  EXPECT_NE(verify.out.find("checksums checked: all match"), std::string::npos) << verify.out;
}

TEST_F(ArchiveCommand, FailsOnDamageAndRefusals) {
  std::string part = test::ReadFile(dir_.File("pak01_000.vpk"));
  part[0] ^= 1;
  dir_.Write("pak01_000.vpk", part);
  const test::CommandRun verify = Run({"verify", archive_});
  EXPECT_EQ(verify.exitCode, 1);
  EXPECT_NE(verify.err.find("models/b.mdl"), std::string::npos) << verify.err;
  const test::CommandRun extract = Run({"extract", archive_, "-o", dir_.File("out")});
  EXPECT_EQ(extract.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out/models/b.mdl")));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("out/a.txt")));

  dir_.Write("hostile.vpk", test::MakeTestVpk({{"../x.txt", "x"}}).directory);
  const test::CommandRun hostile = Run({"extract", dir_.File("hostile.vpk"), "-o", dir_.File("h")});
  EXPECT_EQ(hostile.exitCode, 1);
  EXPECT_NE(hostile.err.find("../x.txt"), std::string::npos) << hostile.err;
  EXPECT_FALSE(std::filesystem::exists(dir_.File("x.txt")));

  EXPECT_EQ(Run({"list", dir_.File("missing_dir.vpk")}).exitCode, 1);
}

TEST_F(ArchiveCommand, BadArgumentsAreUsageErrors) {
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{}, "no action given (list, extract or verify)"},
      {{"list"}, "needs ARCHIVE [GLOB ...]"},
      {{"unpack", archive_}, "unknown action \"unpack\" (list, extract or verify)"},
      {{"extract", archive_}, "-o DIR is needed"},
      {{"extract", archive_, "-o"}, "-o needs a value (DIR)"},
      {{"list", archive_, "-o", dir_.File("out")}, "unknown option -o"},
      {{"verify", archive_, "*.mdl"}, "unexpected argument \"*.mdl\" (takes ARCHIVE)"},
      {{"list", archive_, "--bogus"}, "unknown option --bogus"},
      {{"extract", archive_, "-o", dir_.File("out"), "--jobs", "0"},
       "--jobs takes a whole number from 1 to 64, not \"0\""},
      {{"extract", archive_, "-o", dir_.File("out"), "--jobs", "2x"},
       "--jobs takes a whole number from 1 to 64, not \"2x\""},
      {{"list", archive_, "--jobs", "2"}, "unknown option --jobs"},
  };
  for (const auto& c : cases) {
    const test::CommandRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(c.args);
    EXPECT_EQ(run.err, test::UsageErrorText("archive", c.problem));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("out")));
  }
}

// A folder that cannot be made (a name too long, a loop of links) is a message and exit 1, not
// an abort, and nothing is extracted.
TEST_F(ArchiveCommand, AnOutputFolderThatCannotBeMadeIsAFailure) {
  std::filesystem::create_directory_symlink("loop", dir_.File("loop"));
  for (const std::string& out : {dir_.File(std::string(300, 'a')), dir_.File("loop/x")}) {
    const test::CommandRun run = Run({"extract", archive_, "-o", out});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.rfind("archive: cannot create the output folder " + out + ": ", 0), 0u)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace kw
