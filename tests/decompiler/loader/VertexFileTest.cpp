// The vertex file: fixups gather the full-detail vertices in table order, mesh and model
// lookups count from the right first vertex, and unusable files give no vertices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "LoaderTestModels.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

// Gives vertices x values that work as labels, so the order in which they come back shows which
// stored vertices were picked. Loading a model does not read the vertex data: the first vertex
// lookup does, and later lookups reuse the outcome. That is why the tests with damaged files
// expect the load to succeed and look for the error afterwards. XsOfModel leaves out what it
// cannot read, so a failed lookup shows as a list that is too short.
std::vector<float> XsOfModel(const LoadedModel& m, int count) {
  Rec<ModelRecord> model = (*m.Models((*m.BodyParts())[0]))[0];
  Result<VertexSpan> span = m.GetModelVertexData(model);
  std::vector<float> xs;
  if (!span) return xs;
  for (int i = 0; i < count; ++i)
    if (std::optional<StudioVertex> v = span->Get(i)) xs.push_back(v->position.x);
  return xs;
}

TEST(VertexFile, WithoutFixupsUsesTheArrayAsStored) {
  Result<LoadedModel> m =
      LoadDescription(ModelWithMeshes({MeshOfVertices(3, 10), MeshOfVertices(3, 20)}));
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(XsOfModel(*m, 6), (std::vector<float>{10, 11, 12, 20, 21, 22}));
  // The second mesh's vertex 1 is vertex 3 + 1 of its model.
  Result<VertexSpan> second = m->GetMeshVertexData(FirstMesh(*m, 1));
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(m->GetMeshVertex(*second, 1)->position.x, 21.0f);
  // Vertex 3 of the second mesh is 3 + 3 = 6 in the model. The limit applied is the whole array,
  // and the message uses the model's numbering.
  Result<StudioVertex> past = m->GetMeshVertex(*second, 3);
  ASSERT_FALSE(past.ok());
  EXPECT_THAT(past.error(), HasSubstr("vertex 6 is outside the vertex array of 6"));
}

TEST(VertexFile, WithFixupsConcatenatesTheEntriesInTableOrder) {
  ModelDescription d = ModelWithMeshes({MeshOfVertices(4, 0)});
  // Stored: 100 101 102 103 104 105; the fixups take 4..5, then 0..1, and skip a negative lod.
  for (int i = 0; i < 6; ++i)
    d.vvd.storedVertices.push_back(MakeVertex({100.0f + static_cast<float>(i), 0, 0}));
  d.vvd.fixups = {{0, 4, 2}, {-1, 2, 2}, {1, 0, 2}};
  Result<LoadedModel> m = LoadDescription(d);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(XsOfModel(*m, 4), (std::vector<float>{104, 105, 100, 101}));
  Result<const VertexFileImage*> file = m->VertexFile();
  ASSERT_TRUE(file.ok());
  EXPECT_EQ((*file)->vertexCount, 4);
  EXPECT_EQ((*file)->header.fixupCount, 0);
  EXPECT_EQ(Peek<int32_t>((*file)->image, offsetof(VertexFileHeader, fixupCount)), 0);
}

TEST(VertexFile, RefusesFixupsThatTheFileCannotBack) {
  struct Case {
    VertexFixupRecord fixup;
    const char* message;
  };
  // The first range starts inside but ends at 7, the second starts below zero, and the third has a
  // count far beyond the file. Each must be refused with its numbers in the message.
  const Case cases[] = {
      {{0, 5, 2}, "fixup 0 takes vertices 5 to 7, outside the 6 stored vertices"},
      {{0, -1, 1}, "fixup 0 takes vertices -1 to 0"},
      {{0, 0, 2000000000}, "fixup 0 takes vertices 0 to 2000000000"},
  };
  for (const Case& c : cases) {
    ModelDescription d = ModelWithMeshes({MeshOfVertices(3, 0)});
    for (int i = 0; i < 6; ++i) d.vvd.storedVertices.push_back(MakeVertex({float(i), 0, 0}));
    d.vvd.fixups = {c.fixup};
    Result<LoadedModel> m = LoadDescription(d);
    // Unusable fixups do not stop the load; they surface when vertices are asked for.
    ASSERT_TRUE(m.ok());
    Result<VertexSpan> span = m->GetMeshVertexData(FirstMesh(*m));
    ASSERT_FALSE(span.ok());
    EXPECT_THAT(span.error(), HasSubstr(c.message));
  }
  ModelDescription d = ModelWithMeshes({MeshOfVertices(3, 0)});
  d.vvd.fixups = {{0, 0, 3}};
  ModelFileSet files = BuildModelFiles(d);
  // Patched into the finished image, as the count no longer agrees with the table written. The
  // table would take 1200000000 bytes, so it has to be measured against the file before it is
  // read.
  Patch<int32_t>(files.vvd, offsetof(VertexFileHeader, fixupCount), 100000000);
  Result<LoadedModel> m = LoadImages(files);
  ASSERT_TRUE(m.ok());
  EXPECT_THAT(m->VertexFile().error(), HasSubstr("fixup table (100000000 x 12 bytes)"));
}

TEST(VertexFile, WithoutTheIdentifierGivesNoVertices) {
  ModelDescription d = ModelWithMeshes({MeshOfVertices(3, 0)});
  // Differs from the expected identifier in the last letter alone, so all four bytes must be
  // compared.
  std::memcpy(d.vvd.id, "IDSW", 4);
  Result<LoadedModel> m = LoadDescription(d);
  ASSERT_TRUE(m.ok());
  Result<VertexSpan> span = m->GetMeshVertexData(FirstMesh(*m));
  ASSERT_FALSE(span.ok());
  EXPECT_THAT(span.error(), HasSubstr("does not start with \"IDSV\""));
}

TEST(VertexFile, IsLookedForBesideTheModelAndOnlyOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "the decompiler joins its paths with '/', the test expects Windows' '\\'; both "
                  "name the file";
#endif
  TempDir dir;
  std::string mdl = WriteModel(ModelWithMeshes({MeshOfVertices(3, 1)}), dir.str(), "m");
  Result<LoadedModel> m = LoadModel(mdl);
  ASSERT_TRUE(m.ok()) << m.error();
  std::filesystem::remove(dir.File("m.vvd"));  // not read yet, so the first lookup fails
  Result<VertexSpan> gone = m->GetMeshVertexData(FirstMesh(*m));
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error(), "Unable to load vertex file " + dir.File("m.vvd"));

  std::string again = WriteModel(ModelWithMeshes({MeshOfVertices(3, 1)}), dir.str(), "n");
  Result<LoadedModel> n = LoadModel(again);
  ASSERT_TRUE(n.ok());
  ASSERT_TRUE(n->GetMeshVertexData(FirstMesh(*n)).ok());
  std::filesystem::remove(dir.File("n.vvd"));  // cached on first use
  EXPECT_TRUE(n->GetMeshVertexData(FirstMesh(*n)).ok());
}

}  // namespace
}  // namespace kw::test
