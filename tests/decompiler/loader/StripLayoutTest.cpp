// The strip group stride: chosen per strip file by the layout that reads consistently, with 33
// bytes preferred for version 49 and 25 for the others when both read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoaderTestModels.h"
#include "decompiler/loader/StripLayout.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

// A model whose one mesh has `groups` strip groups of one triangle each.
ModelDescription ModelWithGroups(int version, int64_t stride, int groups) {
  // Three vertices per group let each group have a triangle of its own: three groups use mesh
  // vertices 0 to 8.
  ModelDescription d = ModelWithMeshes({MeshOfVertices(3 * groups, 0)}, version);
  // The stride is set apart from the version, so a test can write a layout that the version would
  // not suggest.
  d.vtx.stripGroupStride = stride;
  MdlStripMesh mesh;
  for (int g = 0; g < groups; ++g) {
    MdlStripGroup group;
    group.meshVertices = {uint16_t(3 * g), uint16_t(3 * g + 1), uint16_t(3 * g + 2)};
    // Indices count within the group, so they are 0, 1, 2 each time, while meshVertices moves on:
    // group 1 names mesh vertices 3, 4 and 5.
    group.indices = {0, 1, 2};
    mesh.groups.push_back(group);
  }
  d.bodyParts[0].models[0].lods = {MdlLod{0.0f, {mesh}}};
  return d;
}

// The stride written and the stride chosen are separate because they may differ when a mesh has
// one group.
struct LayoutCase {
  int version;
  int64_t writtenStride;
  int groups;
  int64_t chosen;
};

// A wrong stride shows from the second group on: written 25 bytes apart but read 33 apart, it
// would be read 8 bytes too late. A single group starts at the same place in both layouts, which
// leaves the choice to the version.
TEST(StripGroupLayout, ChoosesTheStrideThatReadsConsistently) {
  const LayoutCase cases[] = {
      {49, 33, 3, 33}, {49, 25, 3, 25},  // version 49 files exist with both layouts
      {48, 25, 3, 25}, {48, 33, 3, 33},
      {49, 25, 1, 33}, {49, 33, 1, 33},  // one group per mesh reads either way: the preference
      {48, 33, 1, 25}, {44, 25, 2, 25},
  };
  for (const LayoutCase& c : cases) {
    Result<LoadedModel> m = LoadDescription(ModelWithGroups(c.version, c.writtenStride, c.groups));
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->StripGroupStride(), c.chosen)
        << "version " << c.version << ", written " << c.writtenStride << ", " << c.groups;
    // The chosen layout reaches the last group's vertex.
    Rec<StripBodyPartRecord> part = (*m->StripBodyParts())[0];
    Rec<StripLodRecord> lod = (*m->StripLods((*m->StripModels(part))[0]))[0];
    Result<RecordArray<StripGroupRecord>> groups = m->StripGroups((*m->StripMeshes(lod))[0]);
    ASSERT_TRUE(groups.ok());
    // The last group depends most on the stride: of three groups it starts 66 bytes into the table
    // at 33, but 50 at 25. Its third vertex must then be mesh vertex 8.
    Rec<StripGroupRecord> last = (*groups)[c.groups - 1];
    EXPECT_EQ((*m->StripVertices(last))[2]->meshVertex, 3 * c.groups - 1);
  }
}

TEST(StripGroupLayout, RefusesAStripFileThatReadsWithNeither) {
  ModelFileSet files = BuildModelFiles(ModelWithGroups(49, 33, 2));
  // The intact file is loaded first because its records give the byte positions to damage.
  Result<LoadedModel> good = LoadImages(files);
  ASSERT_TRUE(good.ok());
  // Point the first group's index table far outside the file.
  Rec<StripBodyPartRecord> part = (*good->StripBodyParts())[0];
  Rec<StripLodRecord> lod = (*good->StripLods((*good->StripModels(part))[0]))[0];
  Rec<StripGroupRecord> group = (*good->StripGroups((*good->StripMeshes(lod))[0]))[0];
  // The first group lies at the same position under both strides, so this one change makes both
  // layouts unreadable.
  Patch<int32_t>(files.vtx, group.pos + offsetof(StripGroupRecord, indexOffset), 1 << 28);
  Result<LoadedModel> broken = LoadImages(files);
  ASSERT_FALSE(broken.ok());
  EXPECT_THAT(broken.error(), HasSubstr("Unable to load vertices file: m.dx90.vtx\n"));
  EXPECT_THAT(broken.error(), HasSubstr("index table of a strip group"));
}

TEST(StripGroupLayout, FindsIndicesAndStripsOutsideTheirGroup) {
  struct Case {
    const char* what;
    void (*damage)(MdlStripGroup&);
    const char* message;
  };
  const Case cases[] = {
      {"index",
       [](MdlStripGroup& g) {
         // The group has three vertices, 0 to 2, so index 3 is the first one outside.
         g.indices = {0, 1, 3};
       },
       "names a vertex outside its strip group"},
      {"strip",
       [](MdlStripGroup& g) {
         // Starting at index 1 and taking 3 ends at 4, past the group's three indices.
         g.strips = {MdlStrip{1, 3, 0, 3, 0}};
       },
       "reaches outside its strip group"},
      {"strip vertices",
       [](MdlStripGroup& g) {
         // The indices fit here, but vertices 2 + 2 end at 4, past the group's three.
         g.strips = {MdlStrip{0, 3, 2, 2, 0}};
       },
       "reaches outside"},
  };
  for (const Case& c : cases) {
    ModelDescription d = ModelWithGroups(48, 25, 1);
    c.damage(d.bodyParts[0].models[0].lods[0].meshes[0].groups[0]);
    ModelFileSet files = BuildModelFiles(d);
    StripFileHeader header;
    std::memcpy(&header, files.vtx.data(), sizeof header);
    ByteReader strip(files.vtx, "strip file");
    // The check is called directly with the stride that was written, so the message comes from
    // this layout and not from a choice between two.
    Status s = CheckStripLayout(strip, header, 1, 25);
    ASSERT_FALSE(s.ok()) << c.what;
    EXPECT_THAT(s.error(), HasSubstr(c.message)) << c.what;
  }
}

TEST(StripGroupLayout, StopsAWalkThatSharedTablesMakeEndless) {
  // A thousand levels of detail that all share one large mesh: every table is inside the file,
  // but walking them would visit far more than the file holds.
  ModelFileSet files = BuildModelFiles(ModelWithMeshes({MeshOfVertices(300, 0)}));
  Result<LoadedModel> m = LoadImages(files);
  ASSERT_TRUE(m.ok());
  Rec<StripModelRecord> model = (*m->StripModels((*m->StripBodyParts())[0]))[0];
  Rec<StripLodRecord> lod = (*m->StripLods(model))[0];
  // The stored offset counts from its own record; At turns it into a position in the file, which
  // the new records can share.
  const int64_t meshTable = lod.At(lod->meshOffset);
  const int32_t levels = 1000;
  // The new records go behind the old end of the image, so nothing the file already refers to has
  // to move.
  const int64_t first = static_cast<int64_t>(files.vtx.size());
  for (int64_t i = 0; i < levels; ++i) {
    const int64_t at = first + 12 * i;
    Patch<int32_t>(files.vtx, at, 1);
    // The offset counts back from each record and so differs by 12 per level: with the mesh table
    // at 100, records at 5000 and 5012 need -4900 and -4912.
    Patch<int32_t>(files.vtx, at + 4, static_cast<int32_t>(meshTable - at));
    Patch<float>(files.vtx, at + 8, 0.0f);
  }
  Patch<int32_t>(files.vtx, offsetof(StripFileHeader, lodCount), levels);
  Patch<int32_t>(files.vtx, model.pos + offsetof(StripModelRecord, lodOffset),
                 static_cast<int32_t>(first - model.pos));
  Result<LoadedModel> shared = LoadImages(files);
  ASSERT_FALSE(shared.ok());
  // The 1000 levels would visit the mesh's 300 vertices 300000 times, so the walk needs a limit on
  // work as well as bounds.
  EXPECT_THAT(shared.error(), HasSubstr("its tables refer to more data than the file holds"));
}

TEST(StripGroupLayout, LeavesALaterStripFormatToTheMeshExport) {
  ModelDescription d = ModelWithGroups(49, 33, 2);
  d.vtx.version = 8;
  ModelFileSet files = BuildModelFiles(d);
  // The load still succeeds with this unusable offset, which shows that the tables of version 8
  // are not checked while loading. The header stays readable, so a later step can judge the
  // version, while looking up the tables fails.
  Patch<int32_t>(files.vtx, offsetof(StripFileHeader, bodyPartOffset), 1 << 30);
  Result<LoadedModel> m = LoadImages(files);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->StripHeader().version, 8);
  EXPECT_FALSE(m->StripBodyParts().ok());
}

}  // namespace
}  // namespace kw::test
