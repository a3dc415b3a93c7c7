// `kilnworks diff` and `kilnworks roundtrip` as a person runs them: the exit status of same,
// differing and bad arguments, the lines and the JSON report; the round trip's verdict when
// the compiler refuses the QC or writes something that is no model (the fake studiomdl), and
// the designed shift allowed without --exact (--designed-shift for diff).
#include <gtest/gtest.h>

#include <fstream>

#include "DiffFixture.h"
#include "support/RunKilnworks.h"
#include "support/fake-tools/FakeToolRecord.h"

namespace kw::test {
namespace {

class DiffCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    if (KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set: run through ctest";
    DiffFixture moved = MakeDiffFixture();
    moved.model.attachments[0].matrix.m[2][3] = 6;
    a_ = WriteDiffFixture(MakeDiffFixture(), dir_, "a");
    same_ = WriteDiffFixture(MakeDiffFixture(), dir_, "same");
    moved_ = WriteDiffFixture(moved, dir_, "moved");
    // Texture v + 1, as a decompile without exact frames gives it back.
    DiffFixture shifted = MakeDiffFixture();
    for (MdlMesh& mesh : shifted.model.bodyParts[0].models[0].meshes)
      for (auto& v : mesh.vertices) v.texCoord[1] += 1.0f;
    shifted_ = WriteDiffFixture(shifted, dir_, "shifted");
  }
  CommandRun Run(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& extra = {}) {
    return RunKilnworks(args, dir_.File("config"), extra);
  }
  TempDir dir_;
  std::string a_, same_, moved_, shifted_;
};

TEST_F(DiffCommandTest, ExitStatusSaysSameDiffersOrBadArguments) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* lastLine;  // of stdout; "" when nothing is printed there
  };
  const Case cases[] = {
      {{"diff", a_, same_}, 0, "verdict: same"},
      {{"diff", a_, moved_}, 1, "verdict: differs in 1 property: attachments: positions"},
      {{"diff", a_, moved_, "--strict"},
       1,
       "verdict: differs in 1 property: attachments: positions"},
      {{"diff", a_, shifted_}, 1, "verdict: differs in 1 property: vertices: texture coordinates"},
      {{"diff", a_, shifted_, "--designed-shift"},
       0,
       "verdict: same apart from the designed one-frame shift (1 property)"},
      {{"diff", a_, shifted_, "--designed-shift", "--strict"},
       1,
       "verdict: differs in 1 property: vertices: texture coordinates v + 1"},
      {{"diff", a_, moved_, "--designed-shift"},
       1,
       "verdict: differs in 1 property: attachments: positions"},
      {{"diff", a_}, 2, ""},
      {{"diff", a_, same_, moved_}, 2, ""},
      {{"diff", a_, same_, "--fast"}, 2, ""},
      {{"diff", a_, dir_.File("none.mdl")}, 2, ""},
  };
  for (const Case& c : cases) {
    const CommandRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << "\n" << run.err;
    std::string last = run.out;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    last =
        last.substr(last.find_last_of('\n') == std::string::npos ? 0 : last.find_last_of('\n') + 1);
    EXPECT_EQ(last, c.lastLine) << run.out;
    if (c.exitCode == 2) {
      EXPECT_FALSE(run.err.empty());
    }
  }
}

TEST_F(DiffCommandTest, LinesNameTheWorstCase) {
  const CommandRun run = Run({"diff", a_, moved_});
  EXPECT_EQ(run.out,
            "attachments: positions: attachment \"muzzle\" position off by 3 units\n"
            "verdict: differs in 1 property: attachments: positions\n");
}

TEST_F(DiffCommandTest, JsonHoldsTheWholeReport) {
  const CommandRun run = Run({"diff", a_, moved_, "--json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("\"verdict\": \"differs\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"property\": \"attachments: positions\""), std::string::npos);
  EXPECT_NE(run.out.find("\"amount\": 3,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"vertices\": 7"), std::string::npos) << run.out;
}

TEST_F(DiffCommandTest, RoundTripVerdictsWithTheFakeCompiler) {
  const std::string sdk = FakeToolsDir();
  if (sdk.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: run through ctest";
  const std::string game = dir_.File("game");
  std::filesystem::create_directories(game);
  std::ofstream(game + "/gameinfo.txt") << "\"GameInfo\"\n{\n}\n";
  struct Case {
    std::map<std::string, std::string> fake;
    const char* verdict;  // how the model's line goes on after "<path>: "
  };
  const Case cases[] = {
      {{{"KW_FAKE_SCRIPT", "out:ERROR: bad command }\\r\\n;exit:1"}},
       "the compiler refused the QC: studiomdl exited with 1"},
      // The fake writes placeholder files, which are no model.
      {{}, "not compared: "},
  };
  for (const Case& c : cases) {
    const CommandRun run = Run({"roundtrip", a_, "--sdk", sdk, "--game", game}, c.fake);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.out.find(a_ + ": " + c.verdict), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("1 model: 1 "), std::string::npos) << run.out;
  }
  EXPECT_EQ(Run({"roundtrip"}).exitCode, 2);
}

// The fake compiler gives back a model whose texture v is + 1, as the real one does after a
// decompile without exact frames: the round trip without --exact allows that designed shift and
// says so, with --exact it is a difference. (No collision model: the fake copies none.)
TEST_F(DiffCommandTest, RoundTripWithoutExactAllowsTheDesignedShift) {
  const std::string sdk = FakeToolsDir();
  if (sdk.empty()) GTEST_SKIP() << "KW_FAKE_TOOLS is not set: run through ctest";
  const std::string game = dir_.File("game");
  std::filesystem::create_directories(game);
  std::ofstream(game + "/gameinfo.txt") << "\"GameInfo\"\n{\n}\n";
  DiffFixture original = MakeDiffFixture(), rebuilt = MakeDiffFixture();
  original.phy.reset();
  rebuilt.phy.reset();
  for (MdlMesh& mesh : rebuilt.model.bodyParts[0].models[0].meshes)
    for (auto& v : mesh.vertices) v.texCoord[1] += 1.0f;
  const std::string a = WriteDiffFixture(original, dir_, "original");
  const std::string b = WriteDiffFixture(rebuilt, dir_, "rebuilt");
  const std::map<std::string, std::string> fake = {{"KW_FAKE_COMPILED_MODEL", b}};
  const struct {
    std::vector<std::string> extra;
    int exitCode;
    const char* verdict;
  } cases[] = {
      {{}, 0, "same apart from the designed one-frame shift\n"},
      {{"--strict"}, 1, "differs: vertices: texture coordinates v + 1"},
      {{"--exact"}, 1, "differs: vertices: texture coordinates: "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"roundtrip", a, "--sdk", sdk, "--game", game};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CommandRun run = Run(args, fake);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_NE(run.out.find(a + ": " + c.verdict), std::string::npos) << run.out << run.err;
  }
  EXPECT_EQ(Run({"roundtrip", a_, "--sdk"}).exitCode, 2);
}

}  // namespace
}  // namespace kw::test
