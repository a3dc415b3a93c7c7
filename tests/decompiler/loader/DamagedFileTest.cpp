// Damaged and hostile images: every truncation of a model that uses every table is refused or
// navigated without a read outside the image, and what fails says what is broken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoaderTestModels.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

ModelDescription RichModel() {
  // Tables are filled so that a cut at different lengths hits different lookups. A table added to
  // the loader is covered by the truncation tests only if it gets an entry here and a call in
  // VisitEverything.
  ModelDescription d = ModelWithMeshes({MeshOfVertices(6, 0), MeshOfVertices(3, 10)}, 49);
  d.bones = {MdlBone{.name = "root"}, MdlBone{.name = "head", .parent = 0}};
  d.hitboxSets = {MdlHitboxSet{.hitboxes = {MdlHitbox{.name = "hb"}}}};
  d.attachments = {MdlAttachment{}};
  d.flexDescs = {"a", "b"};
  d.flexControllers = {MdlFlexController{}};
  d.flexRules = {MdlFlexRule{.flex = 0, .ops = {MdlFlexOp{}}}};
  d.ikChains = {MdlIkChain{.links = {{}, {}, {}}}};
  d.mouths = {MdlMouth{}};
  d.poseParameters = {MdlPoseParameter{}};
  d.includeModels = {MdlIncludeModel{.name = "models/x.mdl"}};
  d.keyValues = "mdlkeyvalue";
  d.nodeNames = {"n"};
  d.bodyParts[0].models[0].eyeballs = {MdlEyeball{}};
  d.bodyParts[0].models[0].meshes[0].flexes = {MdlFlex{.vertAnims = {MdlVertAnim{}}}};
  MdlAnimation walk{.name = "walk", .frameCount = 3};
  // Only bone 1 moves, with one value for each of the three frames. The second animation has block
  // -1, so the walk also meets a lookup that succeeds without data.
  walk.data.bones = {
      MdlBoneAnim{.bone = 1, .rotationStreams = MdlAxisStreams{StreamOf({1, 2, 3})}}};
  d.animations = {walk, MdlAnimation{.name = "still", .data = {-1, {}}}};
  d.sequences = {MdlSequence{.label = "walk", .events = {MdlEvent{.cycle = 0.5f, .name = "e"}}}};
  return d;
}

TEST(DamagedModel, EveryTruncationIsRefusedOrReadInsideTheImage) {
  ModelFileSet files = BuildModelFiles(RichModel());
  {
    // The whole model has to pass without a failure first; otherwise the failures counted below
    // could come from the description and not from the cut.
    Result<LoadedModel> whole = LoadImages(files);
    ASSERT_TRUE(whole.ok()) << whole.error();
    EXPECT_EQ(VisitEverything(*whole), 0);
  }
  int refused = 0, damaged = 0;
  for (size_t length = 0; length < files.mdl.size(); ++length) {
    // Each length starts from a fresh copy, and the strip and vertex files stay whole, so only the
    // model file is short.
    ModelFileSet cut = files;
    cut.mdl.resize(length);
    Result<LoadedModel> m = LoadImages(cut);
    if (!m) {
      EXPECT_THAT(m.error(), HasSubstr("Unable to load model"));
      ++refused;
      continue;
    }
    damaged += VisitEverything(*m) > 0;
  }
  // Loading demands the complete header and nothing more: lengths from 0 to one byte below its
  // size are refused. Longer cuts load, and their broken tables show only when a lookup reaches
  // them.
  EXPECT_EQ(refused, static_cast<int>(sizeof(StudioHeader)));
  EXPECT_GT(damaged, 0);
}

TEST(DamagedModel, EveryTruncationOfTheStripAndVertexFilesIsHandled) {
  ModelFileSet files = BuildModelFiles(RichModel());
  // Length 0 leaves the strip image unset in LoadImages, and that has to fail with the same
  // message as a partial file.
  for (size_t length = 0; length < files.vtx.size(); ++length) {
    ModelFileSet cut = files;
    cut.vtx.resize(length);
    Result<LoadedModel> m = LoadImages(cut);
    ASSERT_FALSE(m.ok()) << length;  // a cut strip file never reads consistently
    EXPECT_THAT(m.error(), HasSubstr("Unable to load vertices file: m.dx90.vtx"));
  }
  // A cut vertex file does not stop the load; its damage is left to the vertex lookups. The number
  // of failures is not checked, only that the walk comes to its end. Every seventh length is
  // tried.
  for (size_t length = 0; length < files.vvd.size(); length += 7) {
    ModelFileSet cut = files;
    cut.vvd.resize(length);
    Result<LoadedModel> m = LoadImages(cut);
    ASSERT_TRUE(m.ok());
    (void)VisitEverything(*m);
  }
}

struct CountCase {
  size_t field;  // offset in the header
  int32_t value;
  // A part of the expected error; the counts and offsets in it are those of RichModel, which has 2
  // bones.
  const char* message;
};

TEST(DamagedModel, RefusesCountsTheFileCannotBack) {
  const CountCase cases[] = {
      {offsetof(StudioHeader, boneCount), 1 << 30, "bone table (1073741824 x 216 bytes)"},
      {offsetof(StudioHeader, boneCount), -3, "bone table has a negative count (-3)"},
      {offsetof(StudioHeader, boneOffset), -400, "bone table (2 x 216 bytes) at offset -400"},
      {offsetof(StudioHeader, animationCount), 0x7FFFFFFF, "animation table"},
      {offsetof(StudioHeader, sequenceOffset), 0x7FFFFFFF, "sequence table"},
  };
  ModelFileSet files = BuildModelFiles(RichModel());
  for (const CountCase& c : cases) {
    ModelFileSet bad = files;
    Patch<int32_t>(bad.mdl, c.field, c.value);
    Result<LoadedModel> m = LoadImages(bad);
    // The load succeeds despite the bad field, because these tables are checked when they are
    // asked for.
    ASSERT_TRUE(m.ok());
    // Takes the error of the first table that fails. Sequences is asked for its error without a
    // test, so each case has to break one of these three tables.
    std::string error = !m->Bones()        ? m->Bones().error()
                        : !m->Animations() ? m->Animations().error()
                                           : m->Sequences().error();
    EXPECT_THAT(error, HasSubstr(c.message));
    EXPECT_THAT(error, HasSubstr("model file: "));
  }
}

TEST(DamagedModel, RefusesAMeshWhoseModelLiesOutsideTheFile) {
  ModelFileSet files = BuildModelFiles(RichModel());
  Result<LoadedModel> m = LoadImages(files);
  // The position comes from the intact model, and the mesh is fetched again after the patch so
  // that its record carries the new offset. The mesh table stays readable; only the step from the
  // mesh back to its model leaves the file.
  Rec<MeshRecord> mesh = FirstMesh(*m);
  Patch<int32_t>(files.mdl, mesh.pos + offsetof(MeshRecord, modelOffset), -(1 << 30));
  Result<LoadedModel> bad = LoadImages(files);
  Result<VertexSpan> span = bad->GetMeshVertexData(FirstMesh(*bad));
  ASSERT_FALSE(span.ok());
  EXPECT_THAT(span.error(), HasSubstr("model of a mesh"));
}

}  // namespace
}  // namespace kw::test
