// The "normal 1" settings file beside a normal map's TGA: written once, never over the person's.
#include "materials/NormalMapSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace kw {
namespace {

// The settings file's path is derived from the TGA's by exchanging the last extension for .txt,
// whatever its letter case and whichever slashes the path uses. Writing then goes by what is
// already in the folder: a new file is made only if none exists, and the log's first word tells
// which happened.
TEST(VtexSettingsFile, SitsBesideTheTgaUnderItsName) {
  EXPECT_EQ(VtexSettingsFileOf("/game/materialsrc/props/wood_n.tga"),
            "/game/materialsrc/props/wood_n.txt");
  EXPECT_EQ(VtexSettingsFileOf("/game/materialsrc/a.b/wood_n.v2.TGA"),
            "/game/materialsrc/a.b/wood_n.v2.txt");
  EXPECT_EQ(VtexSettingsFileOf("C:\\game\\materialsrc\\n.tga"), "C:\\game\\materialsrc\\n.txt");
}

TEST(NormalMapSettings, WritesNormalOneUnlessASettingsFileExists) {
  struct Case {
    const char* what;
    const char* existingName;  // nullptr: none
    const char* existing;
    std::string expectedFile;  // wood_n.txt afterwards
    const char* logStart;
  } cases[] = {
      {"none yet", nullptr, "", "normal 1\r\n", "Writing "},
      {"the person's own", "wood_n.txt", "nocompress 1\n", "nocompress 1\n", "Keeping "},
      // vtex under wine finds the file whatever its letter case.
      {"own in another case", "WOOD_N.TXT", "normal 1\nnomip 1\n", "", "Keeping "},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    std::string tga = dir.Write("wood_n.tga", "tga");
    if (c.existingName) dir.Write(c.existingName, c.existing);
    std::string log;

    // Keeping an existing file counts as success too, so the caller can go on to compile in all
    // three cases.
    EXPECT_TRUE(WriteNormalMapSettings(tga, log)) << c.what;

    EXPECT_EQ(log.rfind(c.logStart, 0), 0u) << c.what << ": " << log;
    // For WOOD_N.TXT the expected text is empty because no second file in lower case may appear;
    // this relies on a file system that tells the two names apart.
    EXPECT_EQ(test::ReadFile(dir.File("wood_n.txt")), c.expectedFile) << c.what;
    if (c.existingName) {
      EXPECT_EQ(test::ReadFile(dir.File(c.existingName)), c.existing);
    }
  }
}

TEST(NormalMapSettings, FailedConversionOrUnwritableFolderWritesNothing) {
  std::string log;
  // An empty path is what a failed conversion returns; it is refused without adding a log line.
  EXPECT_FALSE(WriteNormalMapSettings("", log));
  EXPECT_EQ(log, "");

  test::TempDir dir;
  std::string tga = dir.File("missing/wood_n.tga");
  EXPECT_FALSE(WriteNormalMapSettings(tga, log));
  EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
  // The missing folder must not be created as a side effect of the failed write.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

}  // namespace
}  // namespace kw
