// ReadSmdSummary: the line rules (500-byte reads, space-only indentation, the line feed dropped
// and a last line without one read whole), the block states, the triangle group counter and the
// malformed-line stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "smdtools/SmdSummary.h"
#include "support/TempDir.h"

namespace kw {
namespace {

// Feeds small SMD texts to ReadSmdSummaryFromText and compares the returned flag, the bone, frame
// and triangle counts and the faces per material with values worked out by hand. A table of cases
// runs through one parameterised test; separate tests cover the limits on line length, the size of
// the reads and a real file. The text constants here build on one another in order, and the table
// is built from them, so each must stay above its first use. MaterialsOf turns a summary's
// materials into a type that can be compared.
const std::string kVertex = "0 0.0 0.0 0.0 0.0 0.0 1.0 0.5 0.5";
const std::string kTriangleVertices = kVertex + "\n" + kVertex + "\n" + kVertex + "\n";

// One group of the triangles block: a material line and three vertex lines, four lines in all,
// each ended by a line feed. A "\r" at the end of the name gives only that line a CRLF end.
std::string Triangle(const std::string& material) {
  return material + "\n" + kTriangleVertices;
}

// The defaulted comparison lets EXPECT_EQ compare whole vectors, so the order of the materials
// counts as well as their names and faces.
struct MaterialFaces {
  std::string name;
  int faces;
  bool operator==(const MaterialFaces&) const = default;
};

// What the reader must give for one text. The field complete is its return value; the counts
// beside a false are not zero by rule but hold what was gathered before the line that stopped the
// reading.
struct SummaryCase {
  const char* label;
  std::string text;
  bool complete;
  int bones;
  int frames;
  int triangles;
  std::vector<MaterialFaces> materials;
};

std::vector<MaterialFaces> MaterialsOf(const SmdSummary& summary) {
  std::vector<MaterialFaces> out;
  for (const auto& m : summary.materials) out.push_back({m.name, m.faces});
  return out;
}

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case,
// whose name otherwise carries just an index. It has to stay in the namespace of SummaryCase.
void PrintTo(const SummaryCase& c, std::ostream* os) {
  *os << c.label;
}

const std::string kNodes3 = "nodes\n0 \"root\" -1\n1 \"arm\" 0\n2 \"hand\" 1\nend\n";
const std::string kSkeleton1 =
    "skeleton\ntime 0\n0 0 0 0 0 0 0\n1 1 0 0 0 0 0\n2 2 0 0 0 0 0\nend\n";

// A triangle counts as soon as its material line is read: "triangles\nmetal" gives 1 without any
// vertex. So in the fifth-vertex case "0 1 2" stops the reading with skin 1 and metal 1, and the
// last skin group is not reached. In the re-entry case "end" uses up one of the three places after
// skin, so two vertex lines fill the group and metal starts the next. The NUL case passes the
// length 20 because a plain literal would be cut at the NUL.
const SummaryCase kCases[] = {
    {"reference with skin and metal",
     "version 1\n" + kNodes3 + kSkeleton1 + "triangles\n" + Triangle("skin") + Triangle("metal") +
         "end\n",
     true,
     3,
     1,
     2,
     {{"skin", 1}, {"metal", 1}}},
    {"empty file", "", true, 0, 0, 0, {}},
    {"no blocks at all", "version 1\nsomething else\n", true, 0, 0, 0, {}},
    {"tabs in a vertex line do not separate",
     "triangles\nskin\n0\t0\t0\t0\t0\t0\t1\t0\t0\n" + kVertex + "\n" + kVertex + "\nend\n",
     false,
     0,
     0,
     1,
     {{"skin", 1}}},
    {"tabs separate node and material lines",
     "nodes\n0\t\"root\"\t-1\nend\ntriangles\nskin\t\r\n" + kTriangleVertices + "end\n",
     true,
     1,
     0,
     1,
     {{"skin", 1}}},
    {"quoted node name with a space is one bone",
     "nodes\n0 \"left arm\" -1\n1 \"two  words\" 0\nend\n",
     true,
     2,
     0,
     0,
     {}},
    {"quoted name never closed leaves no parent",
     "nodes\n0 \"left arm -1\nend\n",
     false,
     0,
     0,
     0,
     {}},
    {"node line without a parent", "nodes\n0 root\nend\n", false, 0, 0, 0, {}},
    {"link count 7 with five pairs is accepted",
     "triangles\nskin\n" + kVertex + " 7 1 0.2 2 0.2 3 0.2 4 0.2 5 0.2\n" + kVertex + "\n" +
         kVertex + "\nend\n",
     true,
     0,
     0,
     1,
     {{"skin", 1}}},
    {"link count 2 with one pair is malformed",
     "triangles\nskin\n" + kVertex + " 2 1 0.5\n" + kVertex + "\n" + kVertex + "\nend\n",
     false,
     0,
     0,
     1,
     {{"skin", 1}}},
    {"link count that is no number reads as none",
     "triangles\nskin\n" + kVertex + " x\n" + kVertex + "\n" + kVertex + "\nend\n",
     true,
     0,
     0,
     1,
     {{"skin", 1}}},
    {"malformed fifth vertex line keeps the two triangles begun",
     "triangles\nskin\n" + kTriangleVertices + "metal\n" + kVertex + "\n0 1 2\n" + kVertex + "\n" +
         Triangle("skin") + "end\n",
     false,
     0,
     0,
     2,
     {{"skin", 1}, {"metal", 1}}},
    {"space-indented keywords are recognised",
     "   nodes\n  0 root -1\n  end\n  triangles\n  skin\n  " + kVertex + "\n  " + kVertex + "\n  " +
         kVertex + "\n  end\n",
     true,
     1,
     0,
     1,
     {{"skin", 1}}},
    {"tab-indented block keyword is not recognised",
     "\ttriangles\n" + Triangle("skin") + "end\n",
     true,
     0,
     0,
     0,
     {}},
    {"tab-indented end is a node line (malformed)",
     "nodes\n0 root -1\n\tend\n",
     false,
     1,
     0,
     0,
     {}},
    {"counter of the triangle group is kept across re-entries",
     "triangles\nskin\nend\ntriangles\n" + kVertex + "\n" + kVertex + "\nmetal\n" +
         kTriangleVertices + "end\n",
     true,
     0,
     0,
     2,
     {{"skin", 1}, {"metal", 1}}},
    {"faces grow per material, names compared exactly",
     "triangles\n" + Triangle("skin") + Triangle("Skin") + Triangle("skin") + "end\n",
     true,
     0,
     0,
     3,
     {{"skin", 2}, {"Skin", 1}}},
    {"skeleton frames are the time lines, a short line is malformed",
     "skeleton\ntime 0\n0 0 0 0 0 0 0\ntime 1\n0 0 0 0 0 0\nend\n",
     false,
     0,
     2,
     0,
     {}},
    {"material line with no name is malformed", "triangles\n \t\n", false, 0, 0, 0, {}},
    {"last line without a line feed is read whole",
     "triangles\nmetal",
     true,
     0,
     0,
     1,
     {{"metal", 1}}},
    {"a final end without a line feed ends the triangles, it is no material",
     "triangles\n" + Triangle("skin") + Triangle("metal") + "end",
     true,
     0,
     0,
     2,
     {{"skin", 1}, {"metal", 1}}},
    {"a final end without a line feed ends the nodes", "nodes\n0 root -1\nend", true, 1, 0, 0, {}},
    {"a NUL ends the line's text", std::string("nodes\n\0 root -1\nend\n", 20), false, 0, 0, 0, {}},
    {"carriage return + line feed ends are read like line feeds",
     "nodes\r\n0 root -1\r\nend\r\ntriangles\r\nskin\r\n" + kVertex + "\r\n" + kVertex + "\r\n" +
         kVertex + "\r\nend\r\n",
     true,
     1,
     0,
     1,
     {{"skin", 1}}},
};

class SummaryCases : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryCases, CountsAndResult) {
  const SummaryCase& c = GetParam();
  SmdSummary summary;
  // EXPECT rather than ASSERT, because the counts below are also checked when the reader returns
  // false.
  EXPECT_EQ(ReadSmdSummaryFromText(c.text, summary), c.complete);
  EXPECT_EQ(summary.boneCount, c.bones);
  EXPECT_EQ(summary.frameCount, c.frames);
  EXPECT_EQ(summary.triangleCount, c.triangles);
  EXPECT_EQ(MaterialsOf(summary), c.materials);
}

INSTANTIATE_TEST_SUITE_P(SmdSummary, SummaryCases, testing::ValuesIn(kCases));

// A line is read 499 bytes at a time: a node line padded to 498 characters plus its line feed
// is one line; padded to 499, its line feed comes alone as an empty (malformed) node line.
TEST(SmdSummaryLines, FourHundredNinetyNineBytesAtATime) {
  // Pads the node line with spaces to the given width, so that only its length changes and not its
  // fields.
  auto nodes = [](size_t width, const std::string& lineEnd) {
    std::string line = "0 root -1";
    line.resize(width, ' ');
    return "nodes\n" + line + lineEnd + "end\n";
  };
  struct Row {
    size_t width;
    std::string lineEnd;
    bool complete;
  } rows[] = {{498, "\n", true}, {499, "\n", false}, {498, "\r\n", true}, {499, "\r\n", false}};
  // With 498 characters and "\n" the line takes 499 bytes, exactly one read. The row with 498 and
  // "\r\n" has 500 bytes and must still pass, so the pair has to count as one. The bone count is 1
  // in each row: at width 499 the first piece is already a full node line, and only the lone line
  // end after it is malformed.
  for (const Row& row : rows) {
    SmdSummary summary;
    EXPECT_EQ(ReadSmdSummaryFromText(nodes(row.width, row.lineEnd), summary), row.complete)
        << row.width << (row.lineEnd.size() == 2 ? " CRLF" : " LF");
    EXPECT_EQ(summary.boneCount, 1);
  }
}

TEST(SmdSummaryLines, LongMaterialLineIsCutAndItsRestReadAsAVertexLine) {
  const std::string name(600, 'm');
  SmdSummary summary;
  // The first 499 letters become the material name. The other 101 are taken as the first vertex
  // line, which is malformed, so the result is false with one material already recorded.
  EXPECT_FALSE(ReadSmdSummaryFromText("triangles\n" + name + "\n" + kTriangleVertices, summary));
  ASSERT_EQ(summary.materials.size(), 1u);
  // 499 bytes taken whole: a piece of a longer line has no line feed to drop.
  EXPECT_EQ(summary.materials[0].name, std::string(499, 'm'));
}

// Reads that end anywhere (inside a line, between a carriage return and its line feed) give
// the same summary as one read of the whole file.
TEST(SmdSummaryLines, BlockEdgesDoNotChangeTheResult) {
  std::string longNode = "3 wide -1";
  longNode.resize(498, ' ');  // with its line feed exactly one read, only if "\r\n" is one byte
  // Mixes LF blocks with CRLF ones. Triangle("metal\r") gives a CRLF material line followed by LF
  // vertex lines, and the name must still come out as "metal".
  const std::string text = "version 1\r\n" + kNodes3 + "nodes\r\n" + longNode + "\r\nend\r\n" +
                           "skeleton\r\ntime 0\r\n0 0 0 0 0 0 0\r\nend\r\n" + "triangles\r\n" +
                           Triangle("skin") + Triangle("metal\r") + "end\r\n";
  SmdSummary whole;
  ASSERT_TRUE(ReadSmdSummaryFromText(text, whole));
  // The third argument sets the size of the reads. Size 1 parts every "\r" from its "\n", and the
  // sizes up to 17 move the edges through the other places in the lines.
  for (size_t block = 1; block <= 17; ++block) {
    SmdSummary pieces;
    EXPECT_TRUE(ReadSmdSummaryFromText(text, pieces, block)) << block;
    EXPECT_EQ(pieces.boneCount, whole.boneCount) << block;
    EXPECT_EQ(pieces.frameCount, whole.frameCount) << block;
    EXPECT_EQ(MaterialsOf(pieces), MaterialsOf(whole)) << block;
  }
  // Fixed numbers for the whole read, since the loop only shows that the summaries agree with each
  // other. The bones are the three of kNodes3 and the long node from the second nodes block, so a
  // second block adds to the count.
  EXPECT_EQ(whole.boneCount, 4);
  EXPECT_EQ(MaterialsOf(whole), (std::vector<MaterialFaces>{{"skin", 1}, {"metal", 1}}));
}

TEST(SmdSummaryFile, ReadsTheReferenceFixture) {
  // Opened in binary mode so that the reader gets the line ends as they are stored. The caller
  // opens and closes the file; the reader only reads from it.
  std::FILE* file = std::fopen(KW_SMD_FIXTURES "/reference.smd", "rb");
  ASSERT_NE(file, nullptr);
  SmdSummary summary;
  EXPECT_TRUE(ReadSmdSummary(file, summary));
  std::fclose(file);
  EXPECT_EQ(summary.boneCount, 3);
  EXPECT_EQ(summary.frameCount, 1);
  // The total agrees with the faces below: 5 + 4 + 3 = 12.
  EXPECT_EQ(summary.triangleCount, 12);
  EXPECT_EQ(MaterialsOf(summary),
            (std::vector<MaterialFaces>{{"skin", 5}, {"metal", 4}, {"metal_grate", 3}}));
}

}  // namespace
}  // namespace kw
