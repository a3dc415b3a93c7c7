// The mesh export through a whole decompile job over models built by the test model writer:
// the SMD text, the "$model"/"$lod"/"$shadowlod" lines, the names, and the failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "common/DebugOutput.h"
#include "decompiler/job/DecompileRun.h"

namespace kw::test {
namespace {

// Two bones and one triangle whose vertices show the parent bone rule, v negated and the
// winding: vertex 1 weighs 0.5 on bones 1 and 0 (the first of equal weights wins).
ModelDescription OneTriangle() {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root", .parent = -1, .position = {1, 2, 3}, .rotation = {0, 0, 0.5f}},
             MdlBone{.name = "child", .parent = 0, .position = {0, 0, 4}}};
  d.textures = {{"skin"}};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}, {0, 0, 1}, 0.25f, 0.5f),
                   MakeVertex({1, 0, 0}, {0, 0, 1}, 1, 0.75f, {{1, 0.5f}, {0, 0.5f}}),
                   MakeVertex({0, 1, 0}, {0, 0, 1}, 0, 0)};
  mesh.triangles = {{0, 1, 2}};
  MdlModel model{.name = "body", .meshes = {mesh}};
  d.bodyParts = {MdlBodyPart{.name = "studio", .models = {model}}};
  return d;
}

constexpr const char* kOneTriangleHead =
    "version 1\nnodes\n  0 \"root\" -1\n  1 \"child\" 0\nend\nskeleton\ntime 0\n"
    "  0 1.000000 2.000000 3.000000 0.000000 0.000000 0.500000\n"
    "  1 0.000000 0.000000 4.000000 0.000000 0.000000 0.000000\n"
    "end\ntriangles\n";

TEST(ExportMeshes, WritesTheReferenceSmdAndItsModelLine) {
  DecompileRun run(OneTriangle());
  EXPECT_TRUE(run.result.Succeeded()) << run.Log();
  EXPECT_TRUE(run.prompts.prompts.empty());
  EXPECT_EQ(run.File("body.smd"),
            Crlf(std::string(kOneTriangleHead) +
                 "skin.tga\n"
                 "0 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.250000 -0.500000 1 0 "
                 "1.000000\n"
                 "0 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 1 0 "
                 "1.000000\n"
                 "1 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 1.000000 -0.750000 2 1 "
                 "0.500000 0 0.500000\n"
                 "end\n"));
  EXPECT_EQ(
      run.Qc().rfind(Crlf("$cd \"" + run.out() +
                          "\"\n$modelname \"test/model.mdl\"\n$model \"studio\" \"body.smd\"\n\n"
                          "$definebone"),
                     0),
      0u)
      << run.Qc();
  EXPECT_NE(run.Log().find("Creating " + run.out() + "/body.smd\r\n"), std::string::npos);
}

TEST(ExportMeshes, UnweightedOptionEndsEachVertexAfterItsTextureCoordinates) {
  DecompileRun run(OneTriangle(), kDecompileNoWeights);
  EXPECT_EQ(run.File("body.smd"),
            Crlf(std::string(kOneTriangleHead) +
                 "skin.tga\n"
                 "0 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.250000 -0.500000\n"
                 "0 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000\n"
                 "1 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 1.000000 -0.750000\n"
                 "end\n"));
}

TEST(ExportMeshes, ExactOptionWritesVAsOneMinusV) {
  // The compiler reads v back as 1 - v: 0.5 must be written 0.5, 0.75 as 0.25, 0 as 1.
  DecompileRun run(OneTriangle(), kDecompileExactFrames | kDecompileNoWeights);
  EXPECT_EQ(run.File("body.smd"),
            Crlf(std::string(kOneTriangleHead) +
                 "skin.tga\n"
                 "0 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.250000 0.500000\n"
                 "0 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 1.000000\n"
                 "1 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 1.000000 0.250000\n"
                 "end\n"));
}

TEST(ExportMeshes, AVertexWithoutWeightGetsBoneZero) {
  ModelDescription d = OneTriangle();
  d.bodyParts[0].models[0].meshes[0].vertices[0] =
      MakeVertex({0, 0, 0}, {0, 0, 1}, 0, 0, {{1, 0.0f}});
  DecompileRun run(d);
  std::string smd = run.File("body.smd");
  EXPECT_NE(smd.find("skin.tga\r\n0 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 "
                     "0.000000 0.000000 1 1 0.000000\r\n"),
            std::string::npos)
      << smd;
}

// One mesh of six vertices whose strip group holds a triangle strip and a triangle list.
ModelDescription StripsAndLists() {
  ModelDescription d = OneTriangle();
  MdlMesh& mesh = d.bodyParts[0].models[0].meshes[0];
  for (int i = 3; i < 6; ++i) mesh.vertices.push_back(MakeVertex({float(i), 0, 0}));
  MdlStripGroup group;
  group.meshVertices = {0, 1, 2, 3, 4, 5};
  group.indices = {3, 4, 5, 0, 1, 2};
  group.strips = {MdlStrip{.indexOffset = 0, .indexCount = 3, .flags = kStripIsTriangleStrip},
                  MdlStrip{.indexOffset = 3, .indexCount = 3}};
  d.bodyParts[0].models[0].lods = {MdlLod{.meshes = {MdlStripMesh{.groups = {group}}}}};
  return d;
}

TEST(ExportMeshes, SkipsTriangleStripsAndKeepsTriangleLists) {
  DecompileRun run(StripsAndLists());
  std::string triangles = Between(run.File("body.smd"), "triangles", "end\r\n");
  // Only the list's triangle (0, 1, 2), written 0, 2, 1; nothing of vertices 3 to 5.
  EXPECT_EQ(triangles.find("3.000000 0.000000 0.000000"), std::string::npos) << triangles;
  EXPECT_EQ(std::count(triangles.begin(), triangles.end(), '\n'), 5) << triangles;
}

TEST(ExportMeshes, LevelsOfDetailOfAllModelsShareOneBlockPerLevel) {
  // Two body parts of three levels each: the compiler refuses a second "$shadowlod" and more
  // than eight "$lod" blocks, so each level is one block naming both models, shadow last.
  ModelDescription d = OneTriangle();
  MdlModel& model = d.bodyParts[0].models[0];
  MdlStripGroup group{.meshVertices = {0, 1, 2}, .indices = {0, 1, 2}};
  MdlLod lod{.meshes = {MdlStripMesh{.groups = {group}}}};
  model.lods = {lod, lod, lod};
  model.lods[1].switchPoint = 12.7f;
  model.lods[2].switchPoint = -1.0f;
  MdlBodyPart head{.name = "head", .models = {model}};
  head.models[0].name = "head";
  d.bodyParts.push_back(head);
  DecompileRun run(d);
  for (const char* file : {"body.smd", "lod1_body.smd", "lod2_body.smd", "lod1_head.smd"})
    EXPECT_TRUE(run.Exists(file)) << file;
  EXPECT_EQ(run.File("lod1_body.smd"), run.File("body.smd"));
  std::string qc = run.Qc();
  EXPECT_NE(qc.find(Crlf("$model \"studio\" \"body.smd\"\n\n$model \"head\" \"head.smd\"\n\n"
                         "$lod 12\n {\n  replacemodel \"body\" \"lod1_body\"\n"
                         "  replacemodel \"head\" \"lod1_head\"\n}\n"
                         "$shadowlod\n{\n  replacemodel \"body\" \"lod2_body\"\n"
                         "  replacemodel \"head\" \"lod2_head\"\n}\n")),
            std::string::npos)
      << qc;
}

TEST(ExportMeshes, ModelNamesBecomeFileNamesInsideTheOutputFolder) {
  struct Case {
    const char* modelName;
    const char* file;
  } cases[] = {
      {"Body.SMD", "Body.smd"},
      {"sub\\body.smd", "body.smd"},
      {"..\\..\\escape", "escape.smd"},
      {"/etc/passwd", "passwd.smd"},
      {"", "UnknownModelName.smd"},
      // A name that is a Windows path: the file under its own name, no folders.
      {"C:\\Documents and Settings\\someone\\Desktop\\led3.smd", "led3.smd"},
      // One extension only: the name's own ".dmx" goes.
      {"pipe_corner_model.dmx", "pipe_corner_model.smd"},
      {"a.DMX.smd", "a.smd"},
      {"body.v2", "body.v2.smd"},
  };
  for (const Case& c : cases) {
    ModelDescription d = OneTriangle();
    d.bodyParts[0].models[0].name = c.modelName;
    DecompileRun run(d);
    EXPECT_TRUE(run.Exists(c.file)) << c.modelName;
    EXPECT_NE(run.Qc().find("$model \"studio\" \"" + std::string(c.file) + "\""), std::string::npos)
        << c.modelName;
    EXPECT_FALSE(std::filesystem::exists(run.dir.File("escape.smd")));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.out()))
      EXPECT_FALSE(entry.is_directory()) << c.modelName << ": " << entry.path();
  }
}

TEST(ExportMeshes, BodyPartsOfSeveralModelsBecomeBodyGroups) {
  // "studio" holds body, arms and a blank model; "head" holds one model. Each submodel as a
  // "$model" line would make a body part of its own.
  ModelDescription d = OneTriangle();
  MdlModel second = d.bodyParts[0].models[0];
  second.name = "arms";
  d.bodyParts[0].models.push_back(second);
  d.bodyParts[0].models.push_back(MdlModel{.name = "blank"});
  MdlBodyPart head{.name = "head", .models = {d.bodyParts[0].models[0]}};
  head.models[0].name = "head";
  d.bodyParts.push_back(head);
  DecompileRun run(d);
  EXPECT_NE(run.Qc().find(Crlf("$bodygroup \"studio\"\n{\n  studio \"body.smd\"\n"
                               "  studio \"arms.smd\"\n  blank\n}\n\n"
                               "$model \"head\" \"head.smd\"\n\n")),
            std::string::npos)
      << run.Qc();
  EXPECT_TRUE(run.Exists("body.smd"));
  EXPECT_TRUE(run.Exists("arms.smd"));
  EXPECT_TRUE(run.Exists("head.smd"));
  EXPECT_FALSE(run.Exists("blank.smd"));
}

TEST(ExportMeshes, UnknownStripFileVersionExportsNothing) {
  ModelDescription d = OneTriangle();
  d.vtx.version = 8;
  DecompileRun run(d);
  ASSERT_EQ(run.prompts.prompts.size(), 1u);
  EXPECT_EQ(run.prompts.prompts[0].text, "Unknown vertex file format");
  EXPECT_EQ(run.prompts.prompts[0].title, "Vertex File Error");
  EXPECT_FALSE(run.Exists("body.smd"));
  EXPECT_TRUE(run.result.completed);  // the job goes on
  EXPECT_EQ(run.Qc().find("$model \""), std::string::npos);
}

TEST(ExportMeshes, AnSmdThatCannotBeCreatedEndsTheExport) {
  ModelDescription d = OneTriangle();
  MdlBodyPart arms = d.bodyParts[0];
  arms.models[0].name = "arms";
  d.bodyParts.push_back(arms);
  DecompileRun run;
  run.Write(d);
  std::filesystem::create_directories(run.OutPath("body.smd"));  // a folder in the way
  run.Run();
  ASSERT_EQ(run.prompts.prompts.size(), 1u);
  EXPECT_EQ(run.prompts.prompts[0].text, "Error opening " + run.out() + "/body.smd\n");
  EXPECT_EQ(run.prompts.prompts[0].title, "File Error");
  // The QC names no file that is not there.
  EXPECT_EQ(run.Qc().find("$model \""), std::string::npos) << run.Qc();
  EXPECT_EQ(run.Qc().find("arms"), std::string::npos);
  EXPECT_FALSE(run.Exists("arms.smd"));
  EXPECT_TRUE(run.result.completed);
  EXPECT_FALSE(run.result.Succeeded());
}

TEST(ExportMeshes, WithoutAVertexFileTheSmdEndsWhereVerticesAreNeeded) {
  DecompileRun run;
  run.Write(OneTriangle());
  std::filesystem::remove(run.dir.File("model.vvd"));
  run.Run();
  EXPECT_TRUE(run.prompts.prompts.empty());
  EXPECT_EQ(run.File("body.smd"), Crlf(kOneTriangleHead));
  EXPECT_TRUE(run.result.completed);
}

TEST(ExportMeshes, AVertexOutsideTheVertexFileIsReportedNotRead) {
  ModelDescription d = OneTriangle();
  MdlStripGroup group{.meshVertices = {0, 1, 2, 7}, .indices = {0, 1, 2, 0, 3, 1}};
  d.bodyParts[0].models[0].lods = {MdlLod{.meshes = {MdlStripMesh{.groups = {group}}}}};
  DecompileRun run(d);
  ASSERT_EQ(run.prompts.prompts.size(), 1u) << run.Log();
  EXPECT_EQ(run.prompts.prompts[0].title, "Model Error");
  EXPECT_NE(run.prompts.prompts[0].text.find("vertex 7 is outside"), std::string::npos)
      << run.prompts.prompts[0].text;
  // What was written before stays: the first triangle and the start of the second.
  std::string smd = run.File("body.smd");
  EXPECT_EQ(std::count(smd.begin(), smd.end(), '\n'), 11 + 4 + 3) << smd;  // head, 4, 3
  EXPECT_TRUE(run.result.completed);
  EXPECT_FALSE(run.result.Succeeded());
}

// A grid of 40 x 40 vertices in one strip group, enough triangles for the job's workers to share;
// with badTriangle >= 0 that triangle's last corner names a vertex the vertex file lacks.
ModelDescription LargeGrid(int badTriangle) {
  constexpr int kSide = 40;
  ModelDescription d = OneTriangle();
  MdlMesh& mesh = d.bodyParts[0].models[0].meshes[0];
  mesh.vertices.clear();
  MdlStripGroup group;
  for (int i = 0; i < kSide * kSide; ++i) {
    const int column = i % kSide, row = i / kSide;
    mesh.vertices.push_back(MakeVertex(
        {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.25f, 0}, {0, 0, 1},
        float(column) / kSide, float(row) / kSide, {{i % 2, 0.75f}, {1 - i % 2, 0.25f}}));
    group.meshVertices.push_back(uint16_t(i));
  }
  group.meshVertices.push_back(9999);  // beyond the vertex file
  for (int y = 0; y + 1 < kSide; ++y)
    for (int x = 0; x + 1 < kSide; ++x) {
      uint16_t a = uint16_t(y * kSide + x), b = uint16_t(a + 1), c = uint16_t(a + kSide);
      group.indices.insert(group.indices.end(), {a, b, c, b, uint16_t(c + 1), c});
    }
  if (badTriangle >= 0) group.indices[size_t(badTriangle) * 3 + 2] = uint16_t(kSide * kSide);
  d.bodyParts[0].models[0].lods = {MdlLod{.meshes = {MdlStripMesh{.groups = {group}}}}};
  return d;
}

// The triangle lines of a large mesh are formatted by several threads and written in order: the
// file equals the one a single thread writes (debug lines on), also when a corner in a late part
// of the strip fails, and it ends at that corner.
TEST(ExportMeshes, ThreadedTrianglesEqualSingleThreadOnes) {
  for (int badTriangle : {-1, 2500}) {
    DecompileRun threaded(LargeGrid(badTriangle));
    SetDebugSink([](std::string_view) {});
    DecompileRun single(LargeGrid(badTriangle));
    SetDebugSink(nullptr);
    const std::string smd = threaded.File("body.smd");
    EXPECT_TRUE(smd == single.File("body.smd")) << "bad triangle " << badTriangle;
    ASSERT_EQ(threaded.prompts.prompts.size(), single.prompts.prompts.size());
    const auto lines = std::count(smd.begin(), smd.end(), '\n');
    if (badTriangle < 0) {
      EXPECT_TRUE(threaded.prompts.prompts.empty()) << threaded.Log();
      EXPECT_EQ(lines, 11 + 39 * 39 * 2 * 4 + 1);  // head, four lines a triangle, "end"
    } else {
      ASSERT_EQ(threaded.prompts.prompts.size(), 1u) << threaded.Log();
      EXPECT_EQ(threaded.prompts.prompts[0].text, single.prompts.prompts[0].text);
      // The corners are taken 0, 2, 1: the bad third corner is the triangle's second line.
      EXPECT_EQ(lines, 11 + badTriangle * 4 + 2) << threaded.prompts.prompts[0].text;
    }
  }
}

// Every file of the output folder by name, with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  return files;
}

// Three body parts of two levels each are six mesh files, written side by side and renamed into
// place in the export's order: files, log and boxes equal those of a single thread (debug lines
// on), also when a file fails part-way (the files after it never appear), and no temporary is
// left behind.
TEST(ExportMeshes, MeshFilesWrittenSideBySideEqualSingleThreadOnes) {
  for (int badPart : {-1, 0, 1, 2}) {
    ModelDescription d = LargeGrid(-1);
    d.bodyParts.clear();
    for (int p = 0; p < 3; ++p) {
      MdlBodyPart part = LargeGrid(p == badPart ? 700 : -1).bodyParts[0];
      part.name = "part" + std::to_string(p);
      part.models[0].name = "model" + std::to_string(p);
      part.models[0].lods.push_back(part.models[0].lods[0]);
      part.models[0].lods[1].switchPoint = 10.0f;
      d.bodyParts.push_back(part);
    }
    DecompileRun threaded(d);
    SetDebugSink([](std::string_view) {});
    DecompileRun single(d);
    SetDebugSink(nullptr);
    SCOPED_TRACE("bad body part " + std::to_string(badPart));
    // The log and the QC's "$cd" line name the folders of the runs, which differ.
    auto withoutFolder = [](const DecompileRun& run, std::string text) {
      const std::string folder = std::filesystem::path(run.out()).parent_path().string();
      for (size_t at; (at = text.find(folder)) != std::string::npos;)
        text.replace(at, folder.size(), "FOLDER");
      return text;
    };
    std::map<std::string, std::string> files = FolderFiles(threaded.out());
    std::map<std::string, std::string> singleFiles = FolderFiles(single.out());
    files["hollowcast.qc"] = withoutFolder(threaded, files["hollowcast.qc"]);
    singleFiles["hollowcast.qc"] = withoutFolder(single, singleFiles["hollowcast.qc"]);
    EXPECT_TRUE(files == singleFiles);
    EXPECT_EQ(withoutFolder(threaded, threaded.Log()), withoutFolder(single, single.Log()));
    ASSERT_EQ(threaded.prompts.prompts.size(), single.prompts.prompts.size());
    EXPECT_EQ(threaded.prompts.prompts.size(), badPart < 0 ? 0u : 1u);
    for (const auto& [name, bytes] : files)
      EXPECT_EQ(name.find(".kwtmp"), std::string::npos) << name;
    // The files of the body parts after the bad one are not there.
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(files.count("model" + std::to_string(p) + ".smd") == 1, badPart < 0 || p <= badPart)
          << p;
  }
}

}  // namespace
}  // namespace kw::test
