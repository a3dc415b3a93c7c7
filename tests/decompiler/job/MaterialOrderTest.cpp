// The "$texturegroup" placed so that the compiler numbers the materials as the model does, the
// materials no mesh uses kept, an inline animation two sequences share named once, and the
// delta reference taken from the model's own animations where one is in the bind pose.
#include <gtest/gtest.h>

#include "decompiler/job/DecompileRun.h"

namespace kw::test {
namespace {

// Two meshes of materials `first` and `second`, `textures` materials in all.
ModelDescription TwoMeshes(int16_t first, int16_t second, int textures) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  const char* names[] = {"skin", "unused", "alt", "extra"};
  for (int i = 0; i < textures; ++i) d.textures.push_back({names[i]});
  MdlMesh a;
  a.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  a.triangles = {{0, 1, 2}};
  a.material = first;
  MdlMesh b = a;
  b.material = second;
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = "body", .meshes = {a, b}}}}};
  d.animations = {MdlAnimation{.name = "@idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle"}};
  return d;
}

struct OrderCase {
  const char* what;
  ModelDescription model;
  bool before;        // the group comes before the "$model" line
  const char* group;  // the group's rows; "" for no group
};

std::vector<OrderCase> OrderCases() {
  ModelDescription families = TwoMeshes(0, 2, 3);
  families.skinFamilies = {{0, 1, 2}, {2, 1, 0}};
  ModelDescription meshOrder = TwoMeshes(0, 1, 3);
  meshOrder.skinFamilies = {{0, 1, 2}, {0, 1, 2}};
  ModelDescription meshOrderTwo = TwoMeshes(0, 1, 2);
  meshOrderTwo.skinFamilies = {{0, 1}, {1, 0}};
  return {
      {"meshes numbering the materials in order need no group", TwoMeshes(0, 1, 2), false, ""},
      {"a material no mesh uses", TwoMeshes(0, 2, 3), true,
       "\t{ \"skin.vmt\" \"unused.vmt\" \"alt.vmt\" }\n"},
      {"meshes meeting the materials out of order", TwoMeshes(1, 0, 2), true,
       "\t{ \"skin.vmt\" \"unused.vmt\" }\n"},
      {"families whose rows give the order", families, true,
       "\t{ \"skin.vmt\" \"unused.vmt\" \"alt.vmt\" }\n\t{ \"alt.vmt\" \"unused.vmt\" "
       "\"skin.vmt\" }\n"},
      {"families after meshes that give the order", meshOrderTwo, false,
       "\t{ \"skin.vmt\" \"unused.vmt\" }\n\t{ \"unused.vmt\" \"skin.vmt\" }\n"},
  };
}

TEST(MaterialOrder, TheGroupIsPlacedWhereTheCompilerKeepsTheOrder) {
  for (const OrderCase& c : OrderCases()) {
    DecompileRun run(c.model);
    ASSERT_TRUE(run.result.Succeeded()) << c.what << "\n" << run.Log();
    const std::string qc = run.Qc();
    const size_t group = qc.find("$texturegroup skinfamilies");
    if (*c.group == 0) {
      EXPECT_EQ(group, std::string::npos) << c.what << "\n" << qc;
      continue;
    }
    ASSERT_NE(group, std::string::npos) << c.what << "\n" << qc;
    EXPECT_EQ(group < qc.find("$model "), c.before) << c.what << "\n" << qc;
    EXPECT_EQ(Between(qc, "$texturegroup", "$"),
              Crlf(std::string("$texturegroup skinfamilies\n{\n") + c.group + "}\n"))
        << c.what;
    EXPECT_EQ(qc.find("$texturegroup", group + 1), std::string::npos) << c.what;
  }
}

// The compiler names the animation an inline sequence makes "@" and the sequence's name; a second
// sequence naming it so shares it, where naming its file would make a copy.
TEST(MaterialOrder, ASecondSequenceNamesTheSharedInlineAnimationAsTheCompilerDoes) {
  ModelDescription d = TwoMeshes(0, 1, 2);
  IkRuleRecord release{};
  release.type = kIkRelease;
  release.tail = release.end = 1;
  d.bones = {MdlBone{.name = "a"}, MdlBone{.name = "b", .parent = 0},
             MdlBone{.name = "c", .parent = 1}};
  d.ikChains = {{"leg", 0, {{0, {0, 0, 1}}, {1, {}}, {2, {}}}}};
  d.animations[0].ikRules = {{release, ""}};
  d.sequences.push_back(MdlSequence{.label = "idle_again", .animations = {0}});
  DecompileRun run(d);
  ASSERT_TRUE(run.result.Succeeded()) << run.Log();
  const std::string qc = run.Qc();
  EXPECT_NE(qc.find("$sequence idle \"idle\" fps 30.00 ikrule \"leg\" release"), std::string::npos)
      << qc;
  // The rule belongs to the animation: it is stated once.
  EXPECT_NE(qc.find("$sequence idle_again \"@idle\" fps 30.00\r\n"), std::string::npos) << qc;
}

// A delta animation is subtracted from an inline animation the QC already made, rather than from
// a file of our own, which the compiler would keep as one animation more: written on top of that
// animation's frame 0 (the bind pose or not), so that subtracting it leaves the delta. With no
// animation made before it (or only one the compiler takes motion out of) the bind pose file is
// the reference.
TEST(MaterialOrder, ADeltaIsSubtractedFromAnInlineAnimationMadeBeforeIt) {
  struct Case {
    const char* what;
    float firstAt;  // frame 0 of the first animation: its root's x
    bool deltaFirst;
    const char* subtract;
    bool referenceFile;
    const char* waveRoot;  // the root's line at time 0 of the delta file (roots turned)
  } cases[] = {
      {"an inline animation in the bind pose comes first", 0, false, " subtract @idle 0", false,
       "  0 0.000000 0.000000 0.000000 "},
      {"the first animation moves", 3, false, " subtract @idle 0", false,
       "  0 0.000000 -3.000000 0.000000 "},
      {"the delta comes first", 3, true, " subtract hollowcast_delta.smd 0", true,
       "  0 0.000000 0.000000 0.000000 "},
  };
  for (const Case& c : cases) {
    ModelDescription d = TwoMeshes(0, 1, 2);
    if (c.firstAt != 0) {
      MdlBoneAnim moved;
      moved.bone = 0;
      moved.rawPosition =
          std::array<uint16_t, 3>{EncodeHalf(c.firstAt), EncodeHalf(0), EncodeHalf(0)};
      d.animations[0].data.bones = {moved};
    }
    d.animations.push_back(
        MdlAnimation{.name = "@wave", .flags = kAnimationDelta, .frameCount = 3});
    const MdlSequence wave{.label = "wave", .flags = kSequenceDelta, .animations = {1}};
    if (c.deltaFirst) {
      d.sequences.insert(d.sequences.begin(), wave);
    } else {
      d.sequences.push_back(wave);
    }
    DecompileRun run(d);
    ASSERT_TRUE(run.result.Succeeded()) << c.what << "\n" << run.Log();
    const std::string qc = run.Qc();
    EXPECT_NE(qc.find("$sequence wave \"wave\" fps 30.00 predelta" + std::string(c.subtract)),
              std::string::npos)
        << c.what << "\n"
        << qc;
    EXPECT_EQ(run.Exists("hollowcast_delta.smd"), c.referenceFile) << c.what;
    const std::string file = run.File("wave.smd");
    EXPECT_NE(file.find("time 0\r\n" + std::string(c.waveRoot)), std::string::npos)
        << c.what << "\n"
        << file;
  }
}

}  // namespace
}  // namespace kw::test
