#include "common/Paths.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace kw {
namespace {

TEST(ContainedRelativePath, KeepsNamesInsideTheFolder) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"body.smd", "body.smd"},
      {"sub\\body.smd", "sub/body.smd"},
      {"C:\\art\\body.smd", "art/body.smd"},
      {"/etc/passwd", "etc/passwd"},
      {"..\\..\\evil.smd", "evil.smd"},
      {"a/./b/../c.smd", "a/b/c.smd"},
      {"\\\\server\\share\\x.smd", "server/share/x.smd"},
      {"..", ""},
      {"", ""},
      // What is left after a drive or a ".." names no drive again.
      {"t:t:t", "t"},
      {"..\\c:x.smd", "x.smd"},
      {"c:/d:/e.smd", "e.smd"},
      {"a/c:x.smd", "a/c:x.smd"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContainedRelativePath(c.name), c.expected) << c.name;
}

TEST(FindFileIgnoringCase, ExactMatchWinsElseAnyCase) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names ignore letter case: the asked name already finds the file";
#endif
  test::TempDir dir;
  dir.Write("w_Gun.dx80.vtx", "a");
  dir.Write("model.VVD", "b");
  dir.Write("model.vvd", "c");
  EXPECT_EQ(FindFileIgnoringCase(dir.File("w_gun.dx80.vtx")), dir.File("w_Gun.dx80.vtx"));
  EXPECT_EQ(FindFileIgnoringCase(dir.File("model.vvd")), dir.File("model.vvd"));
  EXPECT_EQ(FindFileIgnoringCase(dir.File("missing.vvd")), std::nullopt);
}

TEST(PathParts, FileNameAndExtension) {
  EXPECT_EQ(FileNamePart("D:\\art\\old.set\\rock"), "rock");
  // The dot belongs to the folder old.set, so there is no extension to strip.
  EXPECT_EQ(StripExtension("D:\\art\\old.set\\rock"), "D:\\art\\old.set\\rock");
  EXPECT_EQ(StripExtension("a/b/rock.smd"), "a/b/rock");
  EXPECT_EQ(JoinPath("out/", "x.smd"), "out/x.smd");
  EXPECT_EQ(JoinPath("out", "x.smd"), "out/x.smd");
  EXPECT_EQ(ToForwardSlashes("C:\\sdk\\bin"), "C:/sdk/bin");
}

}  // namespace
}  // namespace kw
