// The typed outcome of a decompile job: records skipped and files not written fail it, notes are
// counted and never do, and a model whose vertex files are missing still gives its QC, skeleton
// and animations with a verdict that names the missing meshes.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/JobControl.h"
#include "decompiler/format/StripFile.h"
#include "decompiler/format/StudioHeader.h"
#include "decompiler/format/VertexFile.h"
#include "decompiler/job/DecompileRun.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Two bones, a mesh, a two-frame idle and a three-frame walk.
ModelDescription MeshAndAnimations() {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}, MdlBone{.name = "arm", .parent = 0, .position = {0, 0, 5}}};
  d.textures = {{"skin"}};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({0, 0, 0}), MakeVertex({1, 0, 0}), MakeVertex({0, 1, 0})};
  mesh.triangles = {{0, 1, 2}};
  d.bodyParts = {MdlBodyPart{.models = {MdlModel{.name = "body", .meshes = {mesh}}}}};
  d.animations = {MdlAnimation{.name = "idle_anim", .frameCount = 2},
                  MdlAnimation{.name = "walk_anim", .frameCount = 3}};
  d.sequences = {MdlSequence{.label = "idle", .animations = {0}},
                 MdlSequence{.label = "walk", .animations = {1}}};
  return d;
}

// Changes a file the run wrote beside the model.
void Rewrite(DecompileRun& run, const std::string& name,
             const std::function<void(std::vector<uint8_t>&)>& change) {
  std::string bytes = ReadFile(run.dir.File(name));
  std::vector<uint8_t> image(bytes.begin(), bytes.end());
  change(image);
  run.dir.Write(name, std::string(image.begin(), image.end()));
}

struct OutcomeCase {
  const char* what;
  std::function<void(ModelDescription&)> describe;
  std::function<void(DecompileRun&)> spoil;  // the files after they are written
  bool succeeded;
  int skipped, notWritten, notes;
  bool meshesMissing;
  const char* logged;   // a line the log holds
  const char* verdict;  // a part of the verdict's text
  bool meshWritten;     // body.smd exists
};

const OutcomeCase kOutcomes[] = {
    {"a clean model", [](ModelDescription&) {}, [](DecompileRun&) {}, true, 0, 0, 0, false,
     "Completed Dumping Model!", "Decompiled ", true},
    {"a rule the QC has no form for is a note",
     [](ModelDescription& d) { d.bones[1].procType = kProcAxisInterp; }, [](DecompileRun&) {}, true,
     0, 0, 1, false, "axis interpolation rules have no QC form; not written",
     "(1 note(s) in the log)", true},
    {"a table outside the file is a skipped record", [](ModelDescription&) {},
     [](DecompileRun& r) {
       Rewrite(r, "model.mdl", [](std::vector<uint8_t>& image) {
         Patch<int32_t>(image, offsetof(StudioHeader, poseParameterCount), 1);
         Patch<int32_t>(image, offsetof(StudioHeader, poseParameterOffset), 0x7fff0000);
       });
     },
     false, 1, 0, 0, false, "pose parameter", "1 damaged record(s) skipped", true},
    {"a body part read from zeros disagrees with the strip file", [](ModelDescription&) {},
     [](DecompileRun& r) {
       Rewrite(r, "model.mdl", [](std::vector<uint8_t>& image) {
         Patch<int32_t>(image, offsetof(StudioHeader, bodyPartOffset),
                        static_cast<int32_t>(offsetof(StudioHeader, hullAndViewBounds)));
       });
     },
     false, 1, 0, 0, false, "body part 0: the model file gives it 0 model(s), the strip file 1",
     "1 damaged record(s) skipped", false},
    {"a level of detail count the two files disagree on", [](ModelDescription&) {},
     [](DecompileRun& r) {
       Rewrite(r, "model.dx90.vtx", [](std::vector<uint8_t>& image) {
         Patch<int32_t>(image, offsetof(StripFileHeader, lodCount), 1);
       });
       Rewrite(r, "model.vvd", [](std::vector<uint8_t>& image) {
         Patch<int32_t>(image, offsetof(VertexFileHeader, lodCount), 3);
       });
     },
     false, 1, 0, 0, false, "strip file: 1 level(s) of detail, the vertex file 3",
     "1 damaged record(s) skipped", true},
    {"no strip and no vertex file", [](ModelDescription&) {},
     [](DecompileRun& r) {
       fs::remove(r.dir.File("model.dx90.vtx"));
       fs::remove(r.dir.File("model.vvd"));
     },
     false, 0, 0, 0, true, "the model's vertex files are missing", "the meshes were missing",
     false},
    {"a damaged strip file alone is a skipped record", [](ModelDescription&) {},
     [](DecompileRun& r) {
       Rewrite(r, "model.dx90.vtx",
               [](std::vector<uint8_t>& image) { Patch<int32_t>(image, 0, 99); });
     },
     false, 1, 0, 0, false, "strip file: version 99 is not known; the meshes are not written",
     "1 damaged record(s) skipped", false},
    {"a damaged .dx80.vtx beside a good .dx90.vtx is passed over", [](ModelDescription&) {},
     [](DecompileRun& r) { r.dir.Write("model.dx80.vtx", "IDST"); }, true, 0, 0, 1, false,
     "model.dx80.vtx\r\nstrip file: the file holds 4 bytes", "(1 note(s) in the log)", true},
};

TEST(DecompileOutcome, FailuresFailTheJobAndNotesDoNot) {
  for (const OutcomeCase& c : kOutcomes) {
    ModelDescription d = MeshAndAnimations();
    c.describe(d);
    DecompileRun run;
    run.Write(d);
    c.spoil(run);
    run.Run();
    const DecompileOutcome& o = run.result.outcome;
    EXPECT_TRUE(run.result.completed) << c.what << "\n" << run.Log();
    EXPECT_EQ(run.result.Succeeded(), c.succeeded) << c.what << "\n" << run.Log();
    EXPECT_EQ(o.skippedRecords, c.skipped) << c.what << "\n" << run.Log();
    EXPECT_EQ(o.filesNotWritten, c.notWritten) << c.what;
    EXPECT_EQ(o.notes, c.notes) << c.what << "\n" << run.Log();
    EXPECT_EQ(o.meshesMissing, c.meshesMissing) << c.what;
    EXPECT_NE(run.Log().find(c.logged), std::string::npos) << c.what << "\n" << run.Log();
    EXPECT_EQ(run.Exists("body.smd"), c.meshWritten) << c.what;
    // Whatever the meshes did, the skeleton and every animation are written and named.
    const std::string qc = run.Qc();
    EXPECT_NE(qc.find("$definebone \"arm\" \"root\""), std::string::npos) << c.what;
    for (const char* file : {"idle_anim.smd", "walk_anim.smd"}) {
      EXPECT_TRUE(run.Exists(file)) << c.what << " " << file;
      const std::string name(file, std::string_view(file).size() - 4);
      EXPECT_NE(qc.find("\"" + name + "\""), std::string::npos) << c.what << " " << file;
    }
    EXPECT_EQ(qc.find("body.smd") != std::string::npos, c.meshWritten) << c.what << "\n" << qc;

    // The verdict a job of the program ends with says the same.
    RecordingPrompts prompts;
    InlineJobControl control(prompts);
    const JobVerdict verdict =
        DecompileWork(DecompileJobParams{run.mdlPath, run.out(), 0})(control);
    EXPECT_EQ(verdict.Succeeded(), c.succeeded) << c.what << ": " << verdict.text;
    EXPECT_NE(verdict.text.find(c.verdict), std::string::npos) << c.what << ": " << verdict.text;
  }
}

}  // namespace
}  // namespace kw::test
