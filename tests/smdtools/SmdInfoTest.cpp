// The information text of the reference SMD dialog, for a file, a missing file and no path.
#include "smdtools/SmdInfo.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace kw {
namespace {

// Calls DescribeReferenceSmd directly and compares the text it returns, with carriage return +
// line feed ends, and its list of materials, which keeps the order of the text.
TEST(SmdInfo, CountsOfTheReferenceFixture) {
  SmdInfo info = DescribeReferenceSmd(KW_SMD_FIXTURES "/reference.smd");
  EXPECT_EQ(info.text,
            "Bones:\t3\r\nTriangles:\t12\r\n"
            "Material \"skin\"\tfaces: 5\r\n"
            "Material \"metal\"\tfaces: 4\r\n"
            "Material \"metal_grate\"\tfaces: 3\r\n");
  EXPECT_EQ(info.materials, (std::vector<std::string>{"skin", "metal", "metal_grate"}));
}

TEST(SmdInfo, APartlyReadFileShowsItsCountsSoFar) {
  test::TempDir dir;
  const std::string path = dir.Write("bad.smd", "nodes\n0 root -1\nend\ntriangles\nskin\n0 1 2\n");
  SmdInfo info = DescribeReferenceSmd(path);
  EXPECT_EQ(info.text,
            "Bones:\t1\r\nTriangles:\t1\r\nMaterial \"skin\"\tfaces: 1\r\n"
            "The reading stopped at a malformed line; the counts are those before it\r\n");
}

TEST(SmdInfo, NoPathOrNoFileSaysSo) {
  test::TempDir dir;
  EXPECT_EQ(DescribeReferenceSmd("").text, "No Reference SMD File Specified\r\n");
  const std::string missing = dir.File("missing.smd");
  EXPECT_EQ(DescribeReferenceSmd(missing).text, "Unable to open " + missing + "\r\n");
  // A folder gets the reason after its path; a missing file gets the path alone.
  EXPECT_EQ(DescribeReferenceSmd(dir.str()).text,
            "Unable to open " + dir.str() + ": not a regular file but a folder\r\n");
  EXPECT_TRUE(DescribeReferenceSmd(missing).materials.empty());
}

// The kind of each failure, which the command line turns into its exit status; a file whose
// reading stopped part way is no failure: its counts so far are shown.
TEST(SmdInfo, EachFailureHasItsKind) {
  test::TempDir dir;
  const std::string partly = dir.Write("bad.smd", "nodes\n0 root -1\nend\ntriangles\nskin\n");
  const std::string text = dir.Write("text.smd", "hello world\nthis is no model\n");
  const std::string binary =
      dir.Write("binary.smd", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  const std::string empty = dir.Write("empty.smd", "");
  const struct {
    const char* name;
    std::string path;
    std::optional<ErrorKind> failure;
  } cases[] = {
      {"no path", "", ErrorKind::NotFound},
      {"missing file", dir.File("missing.smd"), ErrorKind::NotFound},
      {"a folder", dir.str(), ErrorKind::Unreadable},
      {"partly read file", partly, std::nullopt},
      {"text that is no SMD", text, ErrorKind::Damaged},
      {"binary garbage", binary, ErrorKind::Damaged},
      {"an empty file", empty, ErrorKind::Damaged},
      {"whole file", KW_SMD_FIXTURES "/reference.smd", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeReferenceSmd(c.path).failure, c.failure) << c.name;
}

}  // namespace
}  // namespace kw
