// The lookups with rules of their own: clamped animation and sequence numbers, the clamped
// animation table of a sequence, pose keys, skins, node names and the key value text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoaderTestModels.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

// Builds models in memory, loads them and compares each lookup's answer with the values that were
// put in. A ModelDescription goes through LoadDescription, which gives the LoadedModel that all
// assertions question. ModelWithSequences serves the first three tests, while the last two
// describe models of their own. Together they fix three answers to a number out of range: a
// fallback record, an error in the Result, or an empty string.
ModelDescription ModelWithSequences() {
  ModelDescription d;
  d.animations = {MdlAnimation{.name = "a0"}, MdlAnimation{.name = "a1"},
                  MdlAnimation{.name = "a2"}};
  // The grid is groupSize0 wide, so cell (x, y) is entry y x 3 + x: cell (2, 1) is entry 5, which
  // holds animation 0.
  MdlSequence blend{.label = "blend", .blendCount = 6, .groupSize0 = 3, .groupSize1 = 2};
  blend.animations = {0, 1, 2, 2, 1, 0};  // row 0: 0 1 2; row 1: 2 1 0
  // Both axes have a row of groupSize0 entries: 0, 0.5, 1 for axis 0 and -1, 1, 0 for axis 1.
  blend.poseKeys = {0.0f, 0.5f, 1.0f, -1.0f, 1.0f, 0.0f};
  d.sequences = {MdlSequence{.label = "first"}, blend};
  d.textures = {{"t0"}, {"t1"}, {"t2"}};
  // Rows are families and columns are references, so family 1 maps reference 0 to texture 2 and
  // reference 1 to texture 1.
  d.skinFamilies = {{0, 1}, {2, 1}};
  d.nodeNames = {"stand", "crouch"};
  return d;
}

TEST(Lookups, GiveRecordZeroForAnimationAndSequenceNumbersOutOfRange) {
  Result<LoadedModel> m = LoadDescription(ModelWithSequences());
  ASSERT_TRUE(m.ok()) << m.error();
  // The fallback is record zero, not the nearest record: 3 is one past the last animation and
  // gives "a0", not "a2".
  for (int i : {-1, 0, 3, 1000}) EXPECT_EQ(m->AnimationName(*m->Animation(i)), "a0") << i;
  EXPECT_EQ(m->AnimationName(*m->Animation(2)), "a2");
  for (int i : {-5, 0, 2}) EXPECT_EQ(m->SequenceLabel(*m->Sequence(i)), "first") << i;
  EXPECT_EQ(m->SequenceLabel(*m->Sequence(1)), "blend");
  Result<LoadedModel> empty = LoadDescription(ModelDescription{});
  // With an empty table there is no record zero to fall back to, so the lookup has to report an
  // error.
  EXPECT_THAT(empty->Animation(0).error(), HasSubstr("no animations"));
}

TEST(Lookups, ClampTheAnimationTableOfASequence) {
  Result<LoadedModel> m = LoadDescription(ModelWithSequences());
  // The record is copied out because the Result it comes from is a temporary that ends with this
  // statement.
  Rec<SequenceRecord> blend = *m->Sequence(1);
  struct Cell {
    int x, y, animation;
  };
  // The first four cells lie inside the 3 x 2 grid. The others go to the nearest edge on each axis
  // separately: (3, 0) becomes (2, 0), (9, 9) becomes (2, 1), and (1, 5) becomes (1, 1), which is
  // entry 4 and holds animation 1.
  const Cell cells[] = {{0, 0, 0}, {2, 0, 2}, {0, 1, 2}, {2, 1, 0},
                        {3, 0, 2}, {9, 9, 0}, {1, 5, 1}};
  for (const Cell& c : cells)
    EXPECT_EQ(*m->SequenceAnimation(blend, c.x, c.y), c.animation) << c.x << "," << c.y;
  // This sequence was described without a grid, yet a cell far outside must still come down to
  // animation 0.
  EXPECT_EQ(*m->SequenceAnimation(*m->Sequence(0), 4, 4), 0);
}

TEST(Lookups, ReadPoseKeysSkinsAndNodeNames) {
  Result<LoadedModel> m = LoadDescription(ModelWithSequences());
  Rec<SequenceRecord> blend = *m->Sequence(1);
  EXPECT_EQ(*m->PoseKey(blend, 0, 1), 0.5f);
  EXPECT_EQ(*m->PoseKey(blend, 1, 0), -1.0f);  // entry p x groupSize0 + a
  // Pose keys are not clamped like the animation table: an entry beyond the table is an error.
  EXPECT_FALSE(m->PoseKey(blend, 0, 1000).ok());
  EXPECT_EQ(*m->SkinTexture(1, 0), 2);
  EXPECT_EQ(*m->SkinTexture(1, 1), 1);
  // Family 2 is one past the last, and it fails instead of falling back to family 0.
  EXPECT_FALSE(m->SkinTexture(2, 0).ok());
  EXPECT_EQ(m->TextureName(*m->SkinTexture(1, 0)), "t2");
  // TextureName returns plain text, so a number without a texture shows as an empty name. NodeName
  // returns a Result and can fail instead.
  EXPECT_EQ(m->TextureName(7), "");
  EXPECT_EQ(*m->NodeName(1), "crouch");
  EXPECT_FALSE(m->NodeName(2).ok());
}

TEST(Lookups, GiveNoKeyValueTextWhenItsSizeIsZero) {
  ModelDescription d;
  Result<LoadedModel> none = LoadDescription(d);
  ASSERT_TRUE(none->KeyValueText().ok());
  // The answer has two layers: the Result tells whether the lookup worked, the optional inside it
  // whether there is any text. A model without key values is therefore no error.
  EXPECT_FALSE(none->KeyValueText()->has_value());
  d.keyValues = "mdlkeyvalue\n{\n}";
  Result<LoadedModel> some = LoadDescription(d);
  ASSERT_TRUE(some->KeyValueText().ok());
  EXPECT_EQ(**some->KeyValueText(), "mdlkeyvalue\n{\n}");
}

// Several tables get two or more entries and are read past entry 0, which would give wrong values
// if the record size were wrong.
TEST(Lookups, NavigateEveryTableOfTheModelFile) {
  ModelDescription d = ModelWithMeshes({MeshOfVertices(3, 0)});
  d.bones = {MdlBone{.name = "root"}, MdlBone{.name = "head", .parent = 0}};
  d.hitboxSets = {
      MdlHitboxSet{.name = "default", .hitboxes = {MdlHitbox{.bone = 1, .name = "hb"}}}};
  d.attachments = {MdlAttachment{.name = "eyes", .bone = 1}};
  d.cdTextures = {"models/test/"};
  d.flexDescs = {"smileL", "smileR"};
  d.flexControllers = {MdlFlexController{.type = "eyes", .name = "smile"}};
  // The two operations differ in what they carry: the constant is read back with ValueAsFloat, the
  // controller number as the plain integer value.
  d.flexRules = {MdlFlexRule{.flex = 1,
                             .ops = {MdlFlexOp{.op = kFlexOpConstant, .value = 0.5f},
                                     MdlFlexOp{.op = kFlexOpFetchController, .index = 0}}}};
  d.ikChains = {
      MdlIkChain{.name = "leg", .links = {{0, {1, 0, 0}}, {1, {0, 1, 0}}, {1, {0, 0, 1}}}}};
  d.mouths = {MdlMouth{.bone = 1, .flexDesc = 1}};
  d.poseParameters = {MdlPoseParameter{.name = "move_x", .start = -1, .end = 1, .loop = 0}};
  d.includeModels = {MdlIncludeModel{.label = "", .name = "models/weapons/shared.mdl"}};
  d.surfaceProp = "flesh";
  d.bodyParts[0].models[0].eyeballs = {MdlEyeball{.name = "eye_r", .bone = 1, .irisScale = 0.5f}};
  d.bodyParts[0].models[0].meshes[0].flexes = {
      MdlFlex{.flexDesc = 0,
              .flexPair = 1,
              .vertAnims = {MdlVertAnim{.index = 2, .delta = {0.5f, 0, -2}}}}};
  Result<LoadedModel> m = LoadDescription(d);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->BoneName(1), "head");
  EXPECT_EQ((*m->Bone(1))->parent, 0);
  Rec<HitboxSetRecord> set = (*m->HitboxSets())[0];
  EXPECT_EQ(m->NameOf(set, set->nameOffset), "default");
  Rec<HitboxRecord> box = (*m->Hitboxes(set))[0];
  EXPECT_EQ(m->NameOf(box, box->nameOffset), "hb");
  EXPECT_EQ(box->bone, 1);
  Rec<AttachmentRecord> att = (*m->Attachments())[0];
  EXPECT_EQ(m->NameOf(att, att->nameOffset), "eyes");
  EXPECT_EQ(m->CdTextureName(0), "models/test/");
  EXPECT_EQ(m->FlexDescName(1), "smileR");
  Rec<FlexControllerRecord> ctl = (*m->FlexControllers())[0];
  EXPECT_EQ(m->NameOf(ctl, ctl->typeOffset), "eyes");
  EXPECT_EQ(m->NameOf(ctl, ctl->nameOffset), "smile");
  Rec<FlexRuleRecord> rule = (*m->FlexRules())[0];
  Result<RecordArray<FlexOpRecord>> ops = m->FlexOps(rule);
  // This has to stop the test on failure, since the next lines index operations 0 and 1.
  ASSERT_EQ(ops->size(), 2);
  EXPECT_EQ((*ops)[0]->ValueAsFloat(), 0.5f);
  EXPECT_EQ((*ops)[1]->value, 0);
  Rec<IkChainRecord> chain = (*m->IkChains())[0];
  // Links 1 and 2 both name bone 1, so the knee direction is what tells them apart: z is 1 in link
  // 2 alone.
  EXPECT_EQ((*m->IkLinks(chain))[2]->kneeDirection.z, 1.0f);
  EXPECT_EQ((*m->Mouths())[0]->flexDesc, 1);
  Rec<PoseParameterRecord> pose = (*m->PoseParameters())[0];
  EXPECT_EQ(m->NameOf(pose, pose->nameOffset), "move_x");
  Rec<IncludeModelRecord> inc = (*m->IncludeModels())[0];
  EXPECT_EQ(m->NameOf(inc, inc->nameOffset), "models/weapons/shared.mdl");
  EXPECT_EQ(m->SurfaceProp(), "flesh");
  Rec<ModelRecord> model = (*m->Models((*m->BodyParts())[0]))[0];
  Rec<EyeballRecord> eye = (*m->Eyeballs(model))[0];
  EXPECT_EQ(m->NameOf(eye, eye->nameOffset), "eye_r");
  EXPECT_EQ(eye->irisScale, 0.5f);
  Rec<MeshRecord> mesh = FirstMesh(*m);
  // Comparing positions in the file shows that the way up from the mesh ends at the same record,
  // not merely at one with equal contents.
  EXPECT_EQ(m->OwningModel(mesh)->pos, model.pos);
  Rec<FlexRecord> flex = (*m->Flexes(mesh))[0];
  EXPECT_EQ(flex->flexPair, 1);
  Rec<VertAnimRecord> va = (*m->VertAnims(flex))[0];
  EXPECT_EQ(va->index, 2);
  // The deltas are stored as half floats. Both 0.5 and -2 have exact half values, so comparing for
  // equality is sound here.
  EXPECT_EQ(DecodeHalf(va->delta[0]), 0.5f);
  EXPECT_EQ(DecodeHalf(va->delta[2]), -2.0f);
}

}  // namespace
}  // namespace kw::test
