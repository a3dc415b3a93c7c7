// `kilnworks vtf-export` through the fake vtf2tga.exe: exit statuses and what it prints.
#include <gtest/gtest.h>

#include <filesystem>

#include "materials/ImageFiles.h"
#include "support/RunKilnworks.h"
#include "support/TempDir.h"
#include "support/UsageError.h"
#include "support/fake-tools/FakeToolRecord.h"

namespace kw {
namespace {

TEST(VtfExportCommand, ExportsConvertsAndRefuses) {
  if (test::KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  std::string tools = test::FakeToolsDir();
  if (tools.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: the fake vtf2tga.exe is needed";
  test::TempDir dir;
  std::string vtf = dir.Write("in/wall.vtf", "VTF fake");
  std::string config = dir.File("config");
  std::filesystem::create_directories(dir.File("out"));

  test::CommandRun run = test::RunKilnworks(
      {"vtf-export", vtf, dir.File("out/wall.png"), "--sdk", tools, "--vtf2tga"}, config);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind(tools + "/vtf2tga.exe -nopause -i \"" + vtf + "\" -o \"" +
                              dir.File("out/wall.tga") + "\"\n",
                          0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("Converting wall.tga from TGA to PNG\n"), std::string::npos);
  EXPECT_TRUE(test::LoadedImage(dir.File("out/wall.png")).Facts().loaded);

  run = test::RunKilnworks(
      {"vtf-export", vtf, dir.File("out/wall.vmt"), "--sdk", tools, "--vtf2tga"}, config);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("TGA Error: Unable to create TGA file " + dir.File("out/wall.vmt")),
            std::string::npos);

  run = test::RunKilnworks({"vtf-export", vtf, dir.File("out/wall"), "--sdk", tools, "--vtf2tga"},
                           config);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("has no extension"), std::string::npos);

  run = test::RunKilnworks(
      {"vtf-export", dir.File("in/none.vtf"), dir.File("out/x.tga"), "--sdk", tools, "--vtf2tga"},
      config);
  EXPECT_EQ(run.exitCode, 1) << "vtf2tga wrote nothing";

  const struct {
    std::vector<std::string> args;
    std::string problem;
  } bad[] = {
      {{"vtf-export", vtf}, "needs IN.vtf|IN.vmt OUT.ext (1 argument given)"},
      {{"vtf-export", vtf, "a.tga", "--sdk"}, "--sdk needs a value (DIR)"},
      {{"vtf-export", vtf, "a.tga", "--sdk", "--vtf2tga"}, "--sdk needs a value (DIR)"},
      {{"vtf-export", vtf, "a.tga", "--mip", "x"},
       "--mip takes a whole number from 0 to 4294967295, not \"x\""},
  };
  for (const auto& c : bad) {
    run = test::RunKilnworks(c.args, config);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, test::UsageErrorText("vtf-export", c.problem));
  }
}

}  // namespace
}  // namespace kw
