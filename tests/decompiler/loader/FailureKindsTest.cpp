// What a failure to read a model is, as the code that acts on it sees it: a file that is not
// there, one cut short or damaged, one whose companion (strip, vertex file) is missing or damaged.
// The decompile goes on without meshes only for a companion's fault; the viewer and the diff hand
// the kind on. Each kind must survive every hop from the read that failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "LoaderTestModels.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

const char* KindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Failed:
      return "Failed";
    case ErrorKind::NotFound:
      return "NotFound";
    case ErrorKind::Unreadable:
      return "Unreadable";
    case ErrorKind::Damaged:
      return "Damaged";
    case ErrorKind::Refused:
      return "Refused";
    case ErrorKind::Io:
      return "Io";
    case ErrorKind::Companion:
      return "Companion";
  }
  return "?";
}

ModelDescription JiggledModel() {
  ModelDescription d = ModelWithMeshes({MeshOfVertices(3, 0)});
  d.bones[0].jiggle = JiggleBoneRecord{};
  return d;
}

// The files of a model in a folder, changed by `damage` once written.
struct FileCase {
  const char* what;
  std::function<void(const ModelFileSet&, test::TempDir&)> damage;
  ErrorKind kind;
};

// The first `size` bytes of an image, or all but the last -size.
std::string Cut(const std::vector<uint8_t>& image, long size) {
  const size_t kept =
      static_cast<size_t>(size >= 0 ? size : static_cast<long>(image.size()) + size);
  return std::string(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(kept));
}

TEST(FailureKinds, LoadingAModelSaysWhatIsWrongWithItsFiles) {
  namespace fs = std::filesystem;
  const FileCase cases[] = {
      {"no model file", [](auto&, test::TempDir& dir) { fs::remove(dir.File("m.mdl")); },
       ErrorKind::NotFound},
      {"a folder named like the model",
       [](auto&, test::TempDir& dir) {
         fs::remove(dir.File("m.mdl"));
         fs::create_directory(dir.File("m.mdl"));
       },
       ErrorKind::NotFound},
      {"an empty model file", [](auto&, test::TempDir& dir) { dir.Write("m.mdl", ""); },
       ErrorKind::Damaged},
      {"a model cut inside its header",
       [](auto& f, test::TempDir& dir) { dir.Write("m.mdl", Cut(f.mdl, 100)); },
       ErrorKind::Damaged},
      {"no strip file", [](auto&, test::TempDir& dir) { fs::remove(dir.File("m.dx90.vtx")); },
       ErrorKind::Companion},
      {"a strip file cut inside its header",
       [](auto& f, test::TempDir& dir) { dir.Write("m.dx90.vtx", Cut(f.vtx, 10)); },
       ErrorKind::Companion},
      {"a strip file whose tables run past its end",
       [](auto& f, test::TempDir& dir) { dir.Write("m.dx90.vtx", Cut(f.vtx, -20)); },
       ErrorKind::Companion},
  };
  const ModelDescription description = ModelWithMeshes({MeshOfVertices(3, 0)});
  const ModelFileSet files = BuildModelFiles(description);
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    WriteModelFiles(files, dir.str(), "m", description);
    ASSERT_TRUE(LoadModel(dir.File("m.mdl")).ok()) << "the undamaged model";
    c.damage(files, dir);
    Result<LoadedModel> loaded = LoadModel(dir.File("m.mdl"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_STREQ(KindName(loaded.kind()), KindName(c.kind)) << loaded.error();
  }
}

// The kind of a read's failure; "read" when it succeeded.
template <class T>
std::string KindOf(const Result<T>& result) {
  return result.ok() ? "read" : KindName(result.kind());
}

Rec<ModelRecord> FirstModel(const LoadedModel& m) {
  return (*m.Models((*m.BodyParts())[0]))[0];
}

// A model that loads, with a fault that shows only when a part of it is read.
struct LookupCase {
  const char* what;
  std::function<void(ModelFileSet&)> damage;
  std::function<std::string(const LoadedModel&)> read;  // KindOf the read
  ErrorKind kind;
};

TEST(FailureKinds, ReadingAPartOfALoadedModelSaysWhatIsWrong) {
  const LookupCase cases[] = {
      {"a bone table past the end",
       [](ModelFileSet& f) { Patch<int32_t>(f.mdl, offsetof(StudioHeader, boneOffset), 1 << 29); },
       [](const LoadedModel& m) { return KindOf(m.Bones()); }, ErrorKind::Damaged},
      {"a negative bone count",
       [](ModelFileSet& f) { Patch<int32_t>(f.mdl, offsetof(StudioHeader, boneCount), -2); },
       [](const LoadedModel& m) { return KindOf(m.Bones()); }, ErrorKind::Damaged},
      {"a sequence table past the end",
       [](ModelFileSet& f) {
         Patch<int32_t>(f.mdl, offsetof(StudioHeader, sequenceCount), 1);
         Patch<int32_t>(f.mdl, offsetof(StudioHeader, sequenceOffset), 0x7FFFFFFF);
       },
       [](const LoadedModel& m) { return KindOf(m.Sequences()); }, ErrorKind::Damaged},
      // One record read on its own (a procedural rule) keeps the kind of its read.
      {"a jiggle rule past the end",
       [](ModelFileSet& f) {
         const int32_t bones = Peek<int32_t>(f.mdl, offsetof(StudioHeader, boneOffset));
         Patch<int32_t>(f.mdl, static_cast<size_t>(bones) + offsetof(BoneRecord, procOffset),
                        1 << 29);
       },
       [](const LoadedModel& m) { return KindOf(m.JiggleBone((*m.Bones())[0])); },
       ErrorKind::Damaged},
      {"no vertex file", [](ModelFileSet& f) { f.vvd.clear(); },
       [](const LoadedModel& m) { return KindOf(m.VertexFile()); }, ErrorKind::Companion},
      {"a vertex file cut inside its header", [](ModelFileSet& f) { f.vvd.resize(8); },
       [](const LoadedModel& m) { return KindOf(m.VertexFile()); }, ErrorKind::Companion},
      {"a vertex file without its mark", [](ModelFileSet& f) { Patch<int32_t>(f.vvd, 0, 0); },
       [](const LoadedModel& m) { return KindOf(m.GetModelVertexData(FirstModel(m))); },
       ErrorKind::Companion},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    ModelFileSet files = BuildModelFiles(JiggledModel());
    {
      Result<LoadedModel> whole = LoadImages(files);
      ASSERT_TRUE(whole.ok()) << whole.error();
      ASSERT_EQ(c.read(*whole), "read") << "the undamaged model";
    }
    c.damage(files);
    WriteModelFiles(files, dir.str(), "m", JiggledModel());
    Result<LoadedModel> loaded = LoadModel(dir.File("m.mdl"));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(c.read(*loaded), KindName(c.kind));
  }
}

}  // namespace
}  // namespace kw::test
