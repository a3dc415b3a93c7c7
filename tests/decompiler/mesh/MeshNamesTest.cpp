// The SMD file names derived from a model's name, and the "$lod" / "$shadowlod" blocks.
#include <gtest/gtest.h>

#include <cmath>

#include "decompiler/mesh/LodBlocks.h"
#include "decompiler/mesh/MeshNames.h"

namespace kw {
namespace {

TEST(SmdNameForModel, FollowsTheNamingRules) {
  struct Case {
    const char* modelName;
    const char* smdName;
  } cases[] = {
      {"body", "body.smd"},
      {"body.smd", "body.smd"},
      {"Body.SMD", "Body.SMD.smd"},  // the ".smd" test minds letter case
      {"sub\\body.smd", "sub/body.smd"},
      {"", "UnknownModelName.smd"},
      {"smd", "smd.smd"},  // shorter than four characters: compared whole
      {"a.dmx", "a.dmx.smd"},
  };
  for (const Case& c : cases) EXPECT_EQ(SmdNameForModel(c.modelName), c.smdName) << c.modelName;
}

TEST(LodFileNamesFor, NamesEachLevelInsideTheOutputFolder) {
  struct Case {
    const char* smdName;
    int level;
    const char* file;
    const char* stem;
  } cases[] = {
      {"body.smd", 0, "body.smd", "body"},
      {"body.smd", 1, "lod1_body.smd", "lod1_body"},
      {"sub/body.smd", 0, "sub/body.smd", "sub/body"},
      {"sub/body.smd", 2, "lod2_sub/body.smd", "lod2_sub/body"},
      {"a.b.smd", 0, "a.b.smd", "a.b"},
      {"../../etc/x.smd", 0, "etc/x.smd", "etc/x"},
      {"/abs/x.smd", 1, "lod1_abs/x.smd", "lod1_abs/x"},
  };
  for (const Case& c : cases) {
    LodFileNames names = LodFileNamesFor(c.smdName, c.level);
    EXPECT_EQ(names.file, c.file) << c.smdName << " level " << c.level;
    EXPECT_EQ(names.stem, c.stem) << c.smdName << " level " << c.level;
  }
}

TEST(LodBlocks, OneBlockPerLevelForAllModelsAndOneShadowLevelLast) {
  // Two models of three levels each, the last the shadow level: the compiler takes at most eight
  // "$lod" blocks and one "$shadowlod", after them.
  LodBlocks lods;
  for (const char* stem : {"body", "head"}) {
    lods.Add(1, 12.7f, stem, std::string("lod1_") + stem);
    lods.Add(2, 30.0f, stem, std::string("lod2_") + stem);
    lods.Add(3, -1.0f, stem, std::string("lod3_") + stem);
  }
  EXPECT_EQ(lods.Text(),
            "$lod 12\n {\n  replacemodel \"body\" \"lod1_body\"\n"
            "  replacemodel \"head\" \"lod1_head\"\n}\n"
            "$lod 30\n {\n  replacemodel \"body\" \"lod2_body\"\n"
            "  replacemodel \"head\" \"lod2_head\"\n}\n"
            "$shadowlod\n{\n  replacemodel \"body\" \"lod3_body\"\n"
            "  replacemodel \"head\" \"lod3_head\"\n}\n");
  EXPECT_EQ(LodBlocks().Text(), "");
}

TEST(LodBlocks, SwitchPointsNoIntegerHoldsAreClamped) {
  const struct {
    float switchPoint;
    const char* head;
  } cases[] = {{-2.5f, "$lod -2\n"}, {std::nanf(""), "$lod 0\n"}, {1e20f, "$lod 2147483647\n"}};
  for (const auto& c : cases) {
    LodBlocks lods;
    lods.Add(1, c.switchPoint, "b", "l");
    EXPECT_EQ(lods.Text(), std::string(c.head) + " {\n  replacemodel \"b\" \"l\"\n}\n");
  }
}

}  // namespace
}  // namespace kw
