// A mesh, flex or animation file the job cannot write leaves no QC line naming it: the "$model"
// line, a body group's "studio" line, a "replacemodel" line and a "flexfile" block are written
// only once their file is, a sequence whose animation is not written names the bind pose, and
// what was written stays named.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "decompiler/format/SequenceRecords.h"
#include "decompiler/format/StudioHeader.h"
#include "decompiler/job/DecompileRun.h"
#include "support/QcOutputCheck.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

MdlMesh Triangle() {
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  return mesh;
}

ModelDescription OneModel() {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.textures = {{"skin"}};
  d.bodyParts = {
      MdlBodyPart{.name = "studio", .models = {MdlModel{.name = "body", .meshes = {Triangle()}}}}};
  return d;
}

// One flex that moves a corner, driven by one controller.
ModelDescription WithFlex() {
  ModelDescription d = OneModel();
  d.flexDescs = {"open"};
  d.flexControllers = {{.name = "jaw"}};
  d.flexRules = {{.flex = 0, .ops = {{.op = kFlexOpFetchController, .index = 0}}}};
  d.bodyParts[0].models[0].meshes[0].flexes = {
      {.flexDesc = 0, .vertAnims = {{.index = 1, .delta = {1, 0, 0}}}}};
  return d;
}

// "studio" holds body and arms.
ModelDescription BodyGroup() {
  ModelDescription d = OneModel();
  d.bodyParts[0].models.push_back(MdlModel{.name = "arms", .meshes = {Triangle()}});
  return d;
}

// body with a detail level.
ModelDescription WithLod() {
  ModelDescription d = OneModel();
  MdlStripGroup group{.meshVertices = {0, 1, 2}, .indices = {0, 1, 2}};
  MdlLod lod{.meshes = {MdlStripMesh{.groups = {group}}}};
  d.bodyParts[0].models[0].lods = {lod, lod};
  d.bodyParts[0].models[0].lods[1].switchPoint = 10.0f;
  return d;
}

// One sequence of one animation of its own name.
ModelDescription WithSequence() {
  ModelDescription d = OneModel();
  d.animations = {MdlAnimation{.name = "walk", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "walk", .animations = {0}}};
  return d;
}

// The sequence's table of animations states a grid far larger than the file (its first cell
// still reads), and the animation more frames than the job may write.
void HugeGridAndFrames(ModelFileSet& f) {
  const int64_t sequence = Peek<int32_t>(f.mdl, offsetof(StudioHeader, sequenceOffset));
  Patch<int32_t>(f.mdl, size_t(sequence) + offsetof(SequenceRecord, groupSize0), 100000);
  Patch<int32_t>(f.mdl, size_t(sequence) + offsetof(SequenceRecord, groupSize1), 100000);
  const int64_t animation = Peek<int32_t>(f.mdl, offsetof(StudioHeader, animationOffset));
  Patch<int32_t>(f.mdl, size_t(animation) + offsetof(AnimationRecord, frameCount), 1 << 28);
}

struct UnwrittenCase {
  const char* name;
  std::function<ModelDescription()> model;
  // Damage done to the model's files after writing them (files: the scratch folder; out: the
  // output folder, before the job runs).
  std::function<void(ModelFileSet&)> damageFiles;
  std::vector<std::string> blockingFolders;  // folders in the way of these output files
  bool removeVertexFile = false;
  std::vector<std::string> lines;    // the QC holds each
  std::vector<std::string> absent;   // and none of these
  std::vector<std::string> written;  // files in the output folder
};

void PrintTo(const UnwrittenCase& c, std::ostream* os) {
  *os << c.name;
}

const UnwrittenCase kCases[] = {
    {"AFlexTableOutsideTheFileLeavesAPlainModelLine",
     WithFlex,
     [](ModelFileSet& f) {
       Patch<int32_t>(f.mdl, offsetof(StudioHeader, flexDescOffset), 1 << 30);
     },
     {},
     false,
     {"$model \"studio\" \"body.smd\"\r\n\r\n"},
     {"flexfile", "hollowcast_expressions.vta"},
     {"body.smd"}},
    {"AFlexFileThatCannotBeCreatedIsNotNamed",
     WithFlex,
     nullptr,
     {"hollowcast_expressions.vta"},
     false,
     {"$model \"studio\" \"body.smd\" {\r\n"},
     {"flexfile"},
     {"body.smd"}},
    {"WithoutAVertexFileNeitherMeshNorFlexFileIsNamed",
     WithFlex,
     nullptr,
     {},
     true,
     {},
     {"$model \"", "flexfile"},
     {}},
    {"AReferenceMeshThatCannotBeCreatedIsNotNamed",
     OneModel,
     nullptr,
     {"body.smd"},
     false,
     {},
     {"$model \""},
     {}},
    {"ABodyGroupModelThatCannotBeCreatedIsABlank",
     BodyGroup,
     nullptr,
     {"arms.smd"},
     false,
     {"$bodygroup \"studio\"\r\n{\r\n  studio \"body.smd\"\r\n  blank\r\n}\r\n"},
     {"arms"},
     {"body.smd"}},
    {"ALevelOfDetailThatCannotBeCreatedIsNotReplaced",
     WithLod,
     nullptr,
     {"lod1_body.smd"},
     false,
     {"$model \"studio\" \"body.smd\""},
     {"replacemodel", "$lod"},
     {"body.smd"}},
    {"ASequenceWhoseAnimationIsNotWrittenNamesTheBindPose",
     WithSequence,
     HugeGridAndFrames,
     {},
     false,
     {"$sequence walk \"hollowcast_idle\""},
     {"\"walk\""},
     {"body.smd", "hollowcast_idle.smd"}},
};

class UnwrittenFiles : public testing::TestWithParam<UnwrittenCase> {};

TEST_P(UnwrittenFiles, TheQcNamesOnlyWhatWasWritten) {
  const UnwrittenCase& c = GetParam();
  const ModelDescription d = c.model();
  ModelFileSet files = BuildModelFiles(d);
  if (c.damageFiles) c.damageFiles(files);
  DecompileRun run;
  run.mdlPath = WriteModelFiles(files, run.dir.str(), "model", d);
  if (c.removeVertexFile) fs::remove(run.dir.File("model.vvd"));
  for (const std::string& folder : c.blockingFolders) fs::create_directories(run.OutPath(folder));
  run.Run();
  ASSERT_TRUE(run.result.completed) << run.Log();
  EXPECT_FALSE(run.result.Succeeded()) << "what was not written fails the job\n" << run.Log();
  const std::string qc = run.Qc();
  for (const std::string& line : c.lines)
    EXPECT_NE(qc.find(line), std::string::npos) << "no \"" << line << "\" in\n" << qc;
  for (const std::string& word : c.absent)
    EXPECT_EQ(qc.find(word), std::string::npos) << "\"" << word << "\" in\n" << qc;
  for (const std::string& file : c.written)
    EXPECT_TRUE(fs::is_regular_file(run.OutPath(file))) << file;
  const QcCheck check = CheckDecompiledQc(run.out());
  for (const std::string& missing : check.missing) ADD_FAILURE() << missing << "\n" << qc;
  for (const std::string& problem : check.problems) ADD_FAILURE() << problem << "\n" << qc;
}

INSTANTIATE_TEST_SUITE_P(Mesh, UnwrittenFiles, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UnwrittenCase>& item) {
                           return std::string(item.param.name);
                         });

}  // namespace
}  // namespace kw::test
