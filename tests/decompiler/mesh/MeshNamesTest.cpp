// The SMD file names derived from a model's name, and the "$lod" / "$shadowlod" blocks.
#include <gtest/gtest.h>

#include <cmath>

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

TEST(LodBlockText, ShadowLevelAndTruncatedSwitchPoints) {
  EXPECT_EQ(LodBlockText(-1.0f, "body", "lod1_body"),
            "$shadowlod\n{\n  replacemodel \"body\" \"lod1_body\"\n}\n");
  EXPECT_EQ(LodBlockText(12.7f, "body", "lod2_body"),
            "$lod 12\n {\n  replacemodel \"body\" \"lod2_body\"\n}\n");
  EXPECT_EQ(LodBlockText(-2.5f, "b", "l"), "$lod -2\n {\n  replacemodel \"b\" \"l\"\n}\n");
  // Values no integer holds do not reach an undefined conversion.
  EXPECT_EQ(LodBlockText(std::nanf(""), "b", "l"), "$lod 0\n {\n  replacemodel \"b\" \"l\"\n}\n");
  EXPECT_EQ(LodBlockText(1e20f, "b", "l"), "$lod 2147483647\n {\n  replacemodel \"b\" \"l\"\n}\n");
}

}  // namespace
}  // namespace kw
