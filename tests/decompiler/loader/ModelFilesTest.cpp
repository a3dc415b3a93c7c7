// Finding the companion files of a model: strip file order (with the .dx90/.sw fallback), letter
// case, the vertex file name, the block file name, and the messages when something is missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoaderTestModels.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

// Checks how the path of a model file leads to its companions, first by name alone and then
// through complete loads. The search tests put small files into a temporary folder and compare the
// path found, while the name tests never touch the disk. The LoadModel tests write whole models
// and show when each companion matters: the strip file is needed during loading if there are body
// parts, and the vertex file when vertices are asked for.
struct StripCase {
  std::vector<std::string> present;
  std::string expected;  // "" when none is found
};

TEST(FindStripFile, TakesTheFirstOfDx80VtxDx90AndSw) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names ignore letter case: the asked name already finds the file";
#endif
  const StripCase cases[] = {
      {{"m.dx80.vtx", "m.vtx", "m.dx90.vtx", "m.sw.vtx"}, "m.dx80.vtx"},
      {{"m.vtx", "m.dx90.vtx", "m.sw.vtx"}, "m.vtx"},
      {{"m.dx90.vtx", "m.sw.vtx"}, "m.dx90.vtx"},
      {{"m.sw.vtx"}, "m.sw.vtx"},
      {{"M.DX90.VTX"}, "M.DX90.VTX"},           // letter case forgiven
      {{"m.vtx", "M.DX80.vtx"}, "M.DX80.vtx"},  // order holds across letter case
      {{"other.dx90.vtx"}, ""},
  };
  for (const StripCase& c : cases) {
    TempDir dir;
    for (const std::string& name : c.present) dir.Write(name, "x");
    Result<std::string> found = FindStripFile(dir.File("m.mdl"));
    if (c.expected.empty()) {
      ASSERT_FALSE(found.ok());
      EXPECT_EQ(found.error(), "Unable to load vertices file: " + dir.File("m.sw.vtx"));
    } else {
      ASSERT_TRUE(found.ok()) << c.expected;
      EXPECT_EQ(*found, dir.File(c.expected));
    }
  }
}

TEST(ModelFileNames, DeriveTheVertexFileAndTheModelDirectory) {
  EXPECT_EQ(VertexFileName("models/w_gun.mdl"), "models/w_gun.vvd");
  // The text after the last dot is replaced, so the dot in the folder name stays.
  EXPECT_EQ(VertexFileName("a.b/c.MDL"), "a.b/c.vvd");
  // Without a dot nothing of the name is kept, and the result is the bare extension.
  EXPECT_EQ(VertexFileName("noextension"), "vvd");
  // The separator stays at the end, so a file name can be appended directly. Without a folder the
  // result is empty, which keeps the joined path relative.
  EXPECT_EQ(ModelDirectoryOf("models/w_gun.mdl"), "models/");
  EXPECT_EQ(ModelDirectoryOf("C:\\game\\m.mdl"), "C:\\game\\");
  EXPECT_EQ(ModelDirectoryOf("m.mdl"), "");
  EXPECT_EQ(StripFileCandidates("x/m.mdl"),
            (std::vector<std::string>{"x/m.dx80.vtx", "x/m.vtx", "x/m.dx90.vtx", "x/m.sw.vtx"}));
}

TEST(ModelFileNames, UseOnlyTheBaseNameOfTheBlockFileAndNoneForAModelName) {
  // The stored folder is dropped, with either kind of slash, and the model's own directory takes
  // its place.
  EXPECT_EQ(AnimBlockFilePath("dir/", "models/player/anims.ani"), "dir/anims.ani");
  EXPECT_EQ(AnimBlockFilePath("dir/", "models\\player\\anims.ani"), "dir/anims.ani");
  EXPECT_EQ(AnimBlockFilePath("", "anims.ani"), "anims.ani");  // the current folder, not the root
  // A name ending in .mdl, in any letter case, stands for no block file, and neither does an empty
  // name.
  EXPECT_EQ(AnimBlockFilePath("dir/", "models/player.mdl"), std::nullopt);
  EXPECT_EQ(AnimBlockFilePath("dir/", "models/player.MdL"), std::nullopt);
  EXPECT_EQ(AnimBlockFilePath("dir/", ""), std::nullopt);
}

TEST(LoadModel, SaysWhichFileIsMissing) {
#ifdef _WIN32
  GTEST_SKIP() << "the decompiler joins its paths with '/', the test expects Windows' '\\'; both "
                  "name the file";
#endif
  TempDir dir;
  Result<LoadedModel> none = LoadModel(dir.File("absent.mdl"));
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "Unable to load model");
  EXPECT_EQ(LoadModel("").error(), "Unable to load model");

  ModelFileSet files = BuildModelFiles(ModelWithMeshes({MeshOfVertices(3, 0)}));
  ModelDescription d = ModelWithMeshes({MeshOfVertices(3, 0)});
  files.vtx.clear();
  std::string mdl = WriteModelFiles(files, dir.str(), "m", d);
  Result<LoadedModel> noStrip = LoadModel(mdl);
  ASSERT_FALSE(noStrip.ok());
  EXPECT_EQ(noStrip.error(), "Unable to load vertices file: " + dir.File("m.sw.vtx"));
}

TEST(LoadModel, FindsCompanionFilesWhoseLetterCaseDiffers) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names ignore letter case: the asked name already finds the file";
#endif
  TempDir dir;
  ModelDescription d = ModelWithMeshes({MeshOfVertices(3, 5)});
  ModelFileSet files = BuildModelFiles(d);
  dir.Write("W_Gun.DX90.VTX", std::string(files.vtx.begin(), files.vtx.end()));
  dir.Write("W_GUN.VVD", std::string(files.vvd.begin(), files.vvd.end()));
  std::string mdl = dir.Write("w_gun.mdl", std::string(files.mdl.begin(), files.mdl.end()));
  Result<LoadedModel> m = LoadModel(mdl);
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->StripPath(), dir.File("W_Gun.DX90.VTX"));
  Result<VertexSpan> vertices = m->GetMeshVertexData(FirstMesh(*m));
  ASSERT_TRUE(vertices.ok()) << vertices.error();
  EXPECT_EQ(vertices->Get(2)->position.x, 7.0f);
}

TEST(LoadModel, NeedsNoStripOrVertexFileForAModelWithoutBodyParts) {
  TempDir dir;
  ModelDescription d;
  d.animations = {MdlAnimation{.name = "idle"}};
  d.sequences = {MdlSequence{.label = "idle"}};
  std::string mdl = WriteModel(d, dir.str(), "anims");
  Result<LoadedModel> m = LoadModel(mdl);
  ASSERT_TRUE(m.ok()) << m.error();
  // There are no body parts and so nothing to draw. The load succeeds and records that it has no
  // strip file.
  EXPECT_FALSE(m->HasStripFile());
  EXPECT_EQ(m->Header().sequenceCount, 1);
  EXPECT_EQ(m->ModelDirectory(), dir.str() + "/");
}

TEST(LoadModel, RefusesAFileTooShortForAModelHeader) {
  TempDir dir;
  std::string mdl = dir.Write("short.mdl", std::string(100, '\0'));
  Result<LoadedModel> m = LoadModel(mdl);
  ASSERT_FALSE(m.ok());
  EXPECT_THAT(m.error(), HasSubstr("Unable to load model"));
  // The first text also appears for an absent file; the byte count is what tells a short file from
  // a missing one.
  EXPECT_THAT(m.error(), HasSubstr("100 bytes, too few for a model header"));
}

}  // namespace
}  // namespace kw::test
