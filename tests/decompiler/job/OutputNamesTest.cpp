// The job's table of output names: what a record asks for against what earlier records took.
#include "decompiler/output/OutputNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kw {
namespace {

struct Claim {
  std::string key, wanted, generated;
  std::string expected;
};

struct NamesCase {
  const char* name;
  std::vector<Claim> claims;  // in order, each against the same table
};

void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << c.name;
}

class OutputNamesTable : public testing::TestWithParam<NamesCase> {};

TEST_P(OutputNamesTable, GivesEachRecordItsOwnName) {
  OutputNames names;
  for (const Claim& claim : GetParam().claims)
    EXPECT_EQ(names.FileFor(claim.key, claim.wanted, claim.generated), claim.expected)
        << claim.key << " asked for \"" << claim.wanted << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputNamesTable,
    testing::Values(
        NamesCase{"FreeNamesStayAsTheyAre",
                  {{"a", "walk.smd", "g.smd", "walk.smd"}, {"b", "run.smd", "g.smd", "run.smd"}}},
        NamesCase{
            "TheSameRecordKeepsItsName",
            {{"a", "walk.smd", "g.smd", "walk.smd"}, {"a", "other.smd", "g.smd", "walk.smd"}}},
        NamesCase{"ClashesCountUpBeforeTheExtension",
                  {{"a", "walk.smd", "g.smd", "walk.smd"},
                   {"b", "walk.smd", "g.smd", "walk_2.smd"},
                   {"c", "walk_2.smd", "g.smd", "walk_2_2.smd"},
                   {"d", "walk.smd", "g.smd", "walk_3.smd"}}},
        NamesCase{
            "LetterCaseDoesNotMakeANameFree",
            {{"a", "Walk.SMD", "g.smd", "Walk.SMD"}, {"b", "walk.smd", "g.smd", "walk_2.smd"}}},
        NamesCase{"EmptyAndHiddenNamesAreGenerated",
                  {{"a", "", "anim_0.smd", "anim_0.smd"},
                   {"b", ".smd", "anim_1.smd", "anim_1.smd"},
                   {"c", "../..", "anim_0.smd", "anim_0_2.smd"}}},
        NamesCase{"ANameWithoutExtensionGetsItsSuffixAtTheEnd",
                  {{"a", "readme", "g", "readme"}, {"b", "readme", "g", "readme_2"}}},
        NamesCase{"APathKeepsItsLastPartOnly",
                  {{"a", "sub/run.smd", "g.smd", "run.smd"},
                   {"b", "C:\\Documents and Settings\\x\\led3.smd", "g.smd", "led3.smd"},
                   {"c", "other/run.smd", "g.smd", "run_2.smd"},
                   {"d", "x.smd/", "g.smd", "g.smd"},
                   {"e", "../..", "g.smd", "g_2.smd"}}},
        NamesCase{"ANameKeepsOneExtension",
                  {{"a", "pipe_corner_model.dmx.smd", "g.smd", "pipe_corner_model.smd"},
                   {"b", "pipe_corner_model.smd", "g.smd", "pipe_corner_model_2.smd"},
                   {"c", "a.DMX.qc.smd", "g.smd", "a.smd"},
                   {"d", "ValveBiped.Bip01.smd", "g.smd", "ValveBiped.Bip01.smd"},
                   {"e", ".dmx.smd", "g.smd", "g.smd"}}},
        NamesCase{"CharactersWindowsRefusesBecomeUnderscores",
                  {{"a", "a<b>c:d|e?f*g.smd", "g.smd", "a_b_c_d_e_f_g.smd"}}}),
    [](const testing::TestParamInfo<NamesCase>& item) { return std::string(item.param.name); });

TEST(OutputNames, AnimationNamesAreATableOfTheirOwn) {
  OutputNames names;
  EXPECT_EQ(names.FileFor("file", "walk.smd", "g.smd"), "walk.smd");
  EXPECT_EQ(names.AnimationNameFor("a", "walk", "g"), "walk");
  EXPECT_EQ(names.AnimationNameFor("b", "WALK", "g"), "WALK_2");
  EXPECT_EQ(names.AnimationNameFor("c", "", "animation_3"), "animation_3");
  // Without folders: a slash is part of the name.
  EXPECT_EQ(names.AnimationNameFor("d", "sub/walk", "g"), "sub/walk");
  EXPECT_EQ(names.Find("file") ? *names.Find("file") : "", "walk.smd");
  EXPECT_EQ(names.Find("a"), nullptr);  // files and animation names do not share keys
}

}  // namespace
}  // namespace kw
