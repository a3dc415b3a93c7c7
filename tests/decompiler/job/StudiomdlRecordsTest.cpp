// The opt-in proof with the real studiomdl (KILNWORKS_SDK, KILNWORKS_GAME) for the records the
// QC writer states in the compiler's own terms: IK rule frames inside the animation, "noautoik",
// "<aimconstraint>", key values as tokens, the material order, an inline animation two sequences
// share, and a model without its vertex files. Each written model is decompiled with exact
// frames, compiled again, and compared with the original by the model diff and value by value.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "decompiler/anim/StreamedAnimation.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/job/StudiomdlCompile.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/KeyValueText.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

IkRuleRecord Rule(int32_t type, float start, float peak, float tail, float end) {
  IkRuleRecord r{};
  r.type = type;
  r.start = start;
  r.peak = peak;
  r.tail = tail;
  r.end = end;
  return r;
}

// A leg with an IK chain, a bone aimed at an attachment, three materials (one used by no mesh)
// in two families, key values with braces touching words, and these animations: a one-frame
// footstep, a 105-frame footstep reaching past the last frame, one without rules (in the bind
// pose), an inline animation a second sequence names again, and a delta animation.
ModelDescription RecordsFixture() {
  ModelDescription d;
  d.name = "kwtest/records.mdl";
  d.textures = {{"skin"}, {"unused"}, {"alt"}};
  d.skinFamilies = {{0, 1, 2}, {2, 1, 0}};
  d.cdTextures = {"models/kwtest/"};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}, {0, 0, 1}, 0, 0, {{0, 1.0f}}),
                   MakeVertex({10, 0, 0}, {0, 0, 1}, 1, 0, {{3, 1.0f}}),
                   MakeVertex({0, 10, 0}, {0, 0, 1}, 0, 1, {{4, 1.0f}}),
                   MakeVertex({0, 0, 10}, {0, 0, 1}, 1, 1, {{2, 1.0f}})};
  mesh.triangles = {{0, 1, 2}, {0, 2, 3}};
  MdlMesh other = mesh;
  other.material = 2;
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = "body", .meshes = {mesh, other}}}}};
  auto bone = [](const char* name, int parent, Vec3f at) {
    MdlBone b;
    b.name = name;
    b.parent = parent;
    b.position = at;
    // What the compiler gives every bone of a model with "$surfaceprop": its name and solid.
    b.surfaceProp = "default";
    b.contents = 1;
    return b;
  };
  d.contents = 1;
  d.bones = {bone("root", -1, {0, 0, 0}), bone("thigh", 0, {0, 0, 40}),
             bone("knee", 1, {0, 0, -20}), bone("foot", 2, {0, 0, -20}),
             bone("aimer", 0, {5, 0, 30})};
  d.bones[4].aimAt = AimAtBoneRecord{0, 0, {1, 0, 0}, {0, 0, 1}, {5, 0, 30}};
  d.bones[4].aimAtAttachment = true;
  d.bones[4].flags = 0x4;  // the compiler moves an aim bone itself, always
  d.attachments = {MdlAttachment{
      .name = "target", .bone = 3, .matrix = {{{1, 0, 0, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}}}}};
  d.ikChains = {{"lfoot", 0, {{1, {0, 1, 0}}, {2, {}}, {3, {}}}}};
  d.hitboxSets = {{"default", {{0, 0, {-8, -8, 0}, {8, 8, 40}, ""}}}};
  const float boxes[12] = {-16, -16, 0, 16, 16, 72, -20, -20, -1, 20, 20, 80};
  std::copy(boxes, boxes + 12, d.hullAndViewBounds);
  d.keyValues =
      "mdlkeyvalue{prop_data{\"base\" \"metal.small\" \"note\" \"a}b\"} "
      "particles{\"effect\"{\"name\" \"glow\"}}}";

  IkRuleRecord footstep = Rule(kIkGround, 0, 0, 1, 1);
  footstep.height = 2;
  footstep.radius = 3;
  IkRuleRecord late = Rule(kIkGround, 54.0f / 104, 60.0f / 104, 90.0f / 104, 105.0f / 104);
  late.contact = 0.75f;
  late.height = 1;
  MdlAnimation one{.name = "@one", .frameCount = 1}, longer{.name = "@long", .frameCount = 105},
      none{.name = "@none", .frameCount = 5}, shared{.name = "@shared", .frameCount = 4};
  one.ikRules = {{footstep, ""}};
  longer.ikRules = {{late, ""}};
  shared.ikRules = {{Rule(kIkRelease, 0, 0, 1, 1), ""}};
  // A delta animation: the bind pose animation "@none" made before it is its reference.
  MdlAnimation wave = StreamedAnimation("@wave", 6, 3, 4, kAnimationDelta);
  d.animations = {one, longer, none, shared, wave};
  d.sequences = {MdlSequence{.label = "one", .animations = {0}},
                 MdlSequence{.label = "long", .animations = {1}},
                 MdlSequence{.label = "none", .animations = {2}},
                 MdlSequence{.label = "shared", .animations = {3}},
                 MdlSequence{.label = "shared_again", .animations = {3}},
                 MdlSequence{.label = "wave", .flags = kSequenceDelta, .animations = {4}}};
  d.sequences[2].keyValues = "mdlkeyvalue{faceposer{\"tags\" \"x}\"}}";
  return d;
}

std::string TreeOf(std::optional<std::string_view> text) {
  if (!text) return "(none)";
  Result<std::vector<KeyValueNode>> tree = ParseKeyValueText(*text);
  return tree ? FormatKeyValueNodes(*tree) : "unreadable: " + tree.error();
}

TEST(StudiomdlRecords, EveryRecordTheQcStatesComesBackTheSame) {
  if (!HaveTheCompiler()) GTEST_SKIP() << kNoCompiler;
  DecompileRun run;
  run.Write(RecordsFixture());
  run.Run(kDecompileExactFrames);
  ASSERT_TRUE(run.result.Succeeded()) << run.Log();
  Result<LoadedModel> original = LoadModel(run.mdlPath);
  ASSERT_TRUE(original) << original.error();
  const Rebuilt rebuilt = CompileAgain(run);
  ASSERT_TRUE(rebuilt) << rebuilt.failure << "\n" << run.Qc();
  // The one rule past the last frame comes back ending on it (checked below), by design.
  ExpectSameModel(run.mdlPath, rebuilt, "records", {"animations: IK rules"});
  Result<LoadedModel> loaded = LoadModel(rebuilt.mdlPath);
  ASSERT_TRUE(loaded) << loaded.error();
  const LoadedModel& a = *original;
  const LoadedModel& b = *loaded;

  // Every animation keeps its own rules and no more ("noautoik"), and the shared one is one.
  ASSERT_EQ(a.Header().animationCount, b.Header().animationCount) << run.Qc();
  for (int i = 0; i < a.Header().animationCount; ++i) {
    Result<Rec<AnimationRecord>> x = a.Animation(i), y = b.Animation(i);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(a.AnimationName(*x), b.AnimationName(*y));
    Result<IkRuleTable> rx = a.IkRules(*x), ry = b.IkRules(*y);
    ASSERT_TRUE(rx && ry);
    EXPECT_EQ(rx->rules.size(), ry->rules.size()) << a.AnimationName(*x);
  }
  // The rule past the last frame ends on it; the others come back as stored.
  Result<IkRuleTable> late = b.IkRules(*b.Animation(1));
  ASSERT_TRUE(late && late->rules.size() == 1);
  EXPECT_NEAR(late->rules[0]->start, 54.0f / 104, 1e-4f);
  EXPECT_NEAR(late->rules[0]->tail, 90.0f / 104, 1e-4f);
  EXPECT_FLOAT_EQ(late->rules[0]->end, 1.0f);
  EXPECT_NEAR(late->rules[0]->contact, 78.0f / 104, 1e-4f);

  // The aim-at rule, exactly.
  Result<Rec<BoneRecord>> aimer = b.Bone(4);
  ASSERT_TRUE(aimer);
  EXPECT_EQ((*aimer)->procType, kProcAimAtAttachment);
  Result<Rec<AimAtBoneRecord>> aim = b.AimAtBone(*aimer);
  ASSERT_TRUE(aim);
  EXPECT_EQ((*aim)->parent, 0);
  EXPECT_EQ((*aim)->aim, 0);
  const Vec3f want[] = {{1, 0, 0}, {0, 0, 1}, {5, 0, 30}};
  const Vec3f got[] = {(*aim)->aimVector, (*aim)->upVector, (*aim)->basePosition};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(got[k].x, want[k].x) << k;
    EXPECT_FLOAT_EQ(got[k].y, want[k].y) << k;
    EXPECT_FLOAT_EQ(got[k].z, want[k].z) << k;
  }

  // The key values read back as the same tree.
  Result<std::optional<std::string_view>> ka = a.KeyValueText(), kb = b.KeyValueText();
  ASSERT_TRUE(ka && kb);
  EXPECT_EQ(TreeOf(*ka), TreeOf(*kb));
  Result<Rec<SequenceRecord>> sa = a.Sequence(2), sb = b.Sequence(2);
  ASSERT_TRUE(sa && sb);
  Result<std::optional<std::string_view>> qa = a.SequenceKeyValueText(*sa),
                                          qb = b.SequenceKeyValueText(*sb);
  ASSERT_TRUE(qa && qb);
  EXPECT_EQ(TreeOf(*qa), TreeOf(*qb));

  // The materials in their order, the unused one kept, the families as stored.
  ASSERT_EQ(a.Header().textureCount, b.Header().textureCount);
  for (int i = 0; i < a.Header().textureCount; ++i)
    EXPECT_EQ(Lower(a.TextureName(i)), Lower(b.TextureName(i))) << i;
  ASSERT_EQ(a.Header().skinFamilyCount, b.Header().skinFamilyCount);
  for (int f = 0; f < a.Header().skinFamilyCount; ++f)
    for (int r = 0; r < a.Header().skinReferenceCount; ++r)
      EXPECT_EQ(*a.SkinTexture(f, r), *b.SkinTexture(f, r)) << f << " " << r;
}

TEST(StudiomdlRecords, AModelWithoutItsVertexFilesGivesItsSkeletonAndAnimations) {
  if (!HaveTheCompiler()) GTEST_SKIP() << kNoCompiler;
  DecompileRun run;
  run.Write(RecordsFixture());
  fs::remove(run.dir.File("model.dx90.vtx"));
  fs::remove(run.dir.File("model.vvd"));
  run.Run(kDecompileExactFrames);
  EXPECT_TRUE(run.result.completed);
  EXPECT_TRUE(run.result.outcome.meshesMissing);
  EXPECT_FALSE(run.result.Succeeded());
  // The complete model, written again beside, is what the rebuilt one is compared with; without
  // meshes there are no body parts, vertices, triangles or mesh materials to compare.
  DecompileRun full;
  full.Write(RecordsFixture());
  ExpectSameModel(
      full.mdlPath, CompileAgain(run), "without vertex files",
      {"body parts", "vertices: positions", "triangles", "materials", "animations: IK rules"});
}

}  // namespace
}  // namespace kw::test
