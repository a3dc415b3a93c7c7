// The real compiled models of the shared models folder: each loads, every table of it reads
// inside its files, and the counts match the folder's README.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "LoaderTestModels.h"
#include "common/Paths.h"

namespace kw::test {
namespace {

// Loads each model listed in kRealModels from the folder named by KW_SHARED_MODELS and compares it
// with the numbers in its row. One test checks header fields and totals gathered by walking the
// tables; the other follows strip indices down to vertices. Both skip when the folder is not
// available, so a skipped run says nothing about the loader. A negative number in a row switches
// that comparison off.
struct RealModel {
  const char* file;  // folder/name.mdl
  int32_t version;
  // The rows below fill these fields by position, so a field added or moved here has to be added
  // or moved in each row as well.
  int bones, bodyParts, models, sequences, animations, skinFamilies, poseParameters;
  int flexDescs, flexControllers, eyeballs, mouths, ikChains, deltaSequences;
};

// -1: the README does not say.
const RealModel kRealModels[] = {
    {"v46_rocket_sentry_anims/rocket_sentry_anims.mdl", 46, -1, -1, -1, 10, 28, 3, 2, -1, -1, -1,
     -1, -1, -1},
    {"v49_ratcord_with_source/ratcord.mdl", 49, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {"v49_pipe_corner_static/pipe_corner.mdl", 49, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {"v49_l4d2_producer_big_flex/survivor_producer.mdl", 49, 125, 5, -1, 937, 5, -1, -1, 106, 52, 2,
     1, 5, -1},
    {"v49_l4d2_producer_light_big/survivor_producer_light.mdl", 49, 125, -1, -1, -1, 18, 2, -1, -1,
     -1, -1, -1, -1, 7},
    {"v49_l4d2_witch_flex/witch.mdl", 49, 67, -1, -1, -1, -1, -1, -1, 51, 34, -1, -1, -1, -1},
    {"v49_l4d2_smoker_bodyparts/smoker.mdl", 49, -1, 3, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// Zero is a real expectation and is compared; just negative values are passed over.
void ExpectCount(const char* what, int expected, int64_t actual, const char* model) {
  if (expected >= 0) {
    EXPECT_EQ(actual, expected) << what << " of " << model;
  }
}

TEST(RealModels, LoadWithTheCountsOfTheReadme) {
  const char* folder = std::getenv("KW_SHARED_MODELS");
  // The null test comes first because a path cannot be built from a null pointer. The skip also
  // returns from the test, so the loop never sees a missing folder.
  if (!folder || !std::filesystem::is_directory(folder))
    GTEST_SKIP() << "KW_SHARED_MODELS does not name a folder of real models; nothing to load";
  int loaded = 0;
  for (const RealModel& r : kRealModels) {
    std::string path = JoinPath(folder, r.file);
    if (!std::filesystem::exists(path)) {
      // A listed file that is missing is a failure, not a reason to skip, but it does not stop the
      // loop: the remaining models are still checked.
      ADD_FAILURE() << path << " is listed in the README but missing";
      continue;
    }
    Result<LoadedModel> m = LoadModel(path);
    // This must be fatal, as everything after it dereferences the Result.
    ASSERT_TRUE(m.ok()) << r.file << ": " << m.error();
    ++loaded;
    const StudioHeader& h = m->Header();
    EXPECT_EQ(h.version, r.version) << r.file;
    EXPECT_TRUE(m->StripLayout().consistent) << r.file;
    EXPECT_EQ(VisitEverything(*m), 0) << r.file;
    // These three totals are summed from the records of the individual body parts, models and
    // sequences and then compared like the header counts.
    int64_t models = 0, eyeballs = 0, deltas = 0;
    // Tables are named before the loops: a range-for over *Result() would outlive the Result.
    RecordArray<BodyPartRecord> parts = *m->BodyParts();
    for (Rec<BodyPartRecord> part : parts) {
      RecordArray<ModelRecord> partModels = *m->Models(part);
      for (Rec<ModelRecord> model : partModels) {
        ++models;
        eyeballs += model->eyeballCount;
      }
    }
    RecordArray<SequenceRecord> sequences = *m->Sequences();
    // The comparison turns the masked flag into 0 or 1. Adding the masked value itself would add
    // the value of the bit instead of counting sequences.
    for (Rec<SequenceRecord> seq : sequences) deltas += (seq->flags & kSequenceDelta) != 0;
    ExpectCount("bones", r.bones, h.boneCount, r.file);
    ExpectCount("body parts", r.bodyParts, h.bodyPartCount, r.file);
    ExpectCount("models", r.models, models, r.file);
    ExpectCount("sequences", r.sequences, h.sequenceCount, r.file);
    ExpectCount("animations", r.animations, h.animationCount, r.file);
    ExpectCount("skin families", r.skinFamilies, h.skinFamilyCount, r.file);
    ExpectCount("pose parameters", r.poseParameters, h.poseParameterCount, r.file);
    ExpectCount("flex descriptors", r.flexDescs, h.flexDescCount, r.file);
    ExpectCount("flex controllers", r.flexControllers, h.flexControllerCount, r.file);
    ExpectCount("eyeballs", r.eyeballs, eyeballs, r.file);
    ExpectCount("mouths", r.mouths, h.mouthCount, r.file);
    ExpectCount("IK chains", r.ikChains, h.ikChainCount, r.file);
    ExpectCount("delta sequences", r.deltaSequences, deltas, r.file);
  }
  // Fails if any row was passed over above, so the test cannot succeed on part of the list.
  EXPECT_EQ(loaded, static_cast<int>(std::size(kRealModels)));
}

// Every strip index of every level leads to a vertex of the vertex file.
TEST(RealModels, StripIndicesReachTheirVertices) {
  const char* folder = std::getenv("KW_SHARED_MODELS");
  if (!folder || !std::filesystem::is_directory(folder))
    GTEST_SKIP() << "KW_SHARED_MODELS does not name a folder of real models; nothing to load";
  for (const RealModel& r : kRealModels) {
    Result<LoadedModel> m = LoadModel(JoinPath(folder, r.file));
    // There is no check for existence here: a missing file ends this test at once.
    ASSERT_TRUE(m.ok()) << r.file << ": " << m.error();
    // Counting keeps the report to two expectations per model instead of one for each index.
    int64_t reached = 0, missed = 0;
    RecordArray<BodyPartRecord> parts = *m->BodyParts();
    RecordArray<StripBodyPartRecord> stripParts = *m->StripBodyParts();
    // The model file and the strip file hold parallel trees: entry b here and entry i below pair
    // up by number. The model file's counts drive both loops, so the strip tables must be at least
    // as long.
    for (int64_t b = 0; b < parts.size(); ++b) {
      RecordArray<ModelRecord> models = *m->Models(parts[b]);
      RecordArray<StripModelRecord> stripModels = *m->StripModels(stripParts[b]);
      for (int64_t i = 0; i < models.size(); ++i) {
        RecordArray<MeshRecord> meshes = *m->Meshes(models[i]);
        RecordArray<StripLodRecord> lods = *m->StripLods(stripModels[i]);
        for (Rec<StripLodRecord> lod : lods) {
          RecordArray<StripMeshRecord> stripMeshes = *m->StripMeshes(lod);
          // A level may list fewer strip meshes than the model has meshes, so k is held to both
          // tables.
          for (int64_t k = 0; k < meshes.size() && k < stripMeshes.size(); ++k) {
            // The vertices belong to the mesh and not to the level: all levels index the same
            // array.
            VertexSpan vertices = *m->GetMeshVertexData(meshes[k]);
            RecordArray<StripGroupRecord> groups = *m->StripGroups(stripMeshes[k]);
            for (Rec<StripGroupRecord> group : groups) {
              RecordArray<StripVertex> stripVertices = *m->StripVertices(group);
              RecordArray<uint16_t> indices = *m->StripIndices(group);
              for (Rec<uint16_t> index : indices) {
                // Two steps are needed: the index counts within its strip group, and the strip
                // vertex found there gives a number that counts within the mesh.
                uint16_t meshVertex = stripVertices[index.data]->meshVertex;
                // Both conditions matter. A number past this mesh's count could still fall on a
                // vertex of the next mesh in the file, which the array lookup alone would accept.
                bool ok =
                    meshVertex < meshes[k]->vertexCount && vertices.Get(meshVertex).has_value();
                (ok ? reached : missed) += 1;
              }
            }
          }
        }
      }
    }
    // Without this a model whose loops never ran would pass with nothing missed.
    EXPECT_GT(reached, 0) << r.file;
    EXPECT_EQ(missed, 0) << r.file;
  }
}

}  // namespace
}  // namespace kw::test
