// The decompile's collision step over a model of the test writer: the .phy beside it becomes
// the collision SMD and the QC block; without one nothing happens, and a damaged one is
// reported while the rest goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "PhyFixtures.h"
#include "common/Paths.h"
#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/ExportCollision.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

ModelDescription TwoBoneModel() {
  ModelDescription d;
  d.bones = {MdlBone{.name = "pelvis"},
             MdlBone{.name = "spine", .parent = 0, .position = {0, 0, 10}}};
  d.surfaceProp = "flesh";
  return d;
}

struct Case {
  const char* what;
  // Writes the collision file (or not) into the model's folder, beside model.mdl.
  std::function<void(const std::string& folder)> write;
  bool block;    // the QC gets the collision block and the folder the SMD
  int problems;  // failures reported in the log
  const char* logged;
  int notes = 0;  // decisions named in the log, which fail nothing
  // The SMD's file: a prop's one named solid is built from a file of its name.
  const char* smd = kCollisionSmdName;
};

const Case kCases[] = {
    {"no collision file", [](const std::string&) {}, false, 0, ""},
    {"a ragdoll", [](const std::string& f) { WritePhyFile(TwoSolidRagdoll(), f, "model"); }, true,
     0, "Loaded collision model "},
    {"a name in other letter case",
     [](const std::string& f) {
       std::string path = WritePhyFile(OneSolidProp(1), f, "model");
       std::filesystem::rename(path, JoinPath(f, "MODEL.PHY"));
     },
     true, 0, "MODEL.PHY", 0, "physics.smd"},
    {"a damaged file",
     [](const std::string& f) {
       std::vector<uint8_t> image = BuildPhyImage(TwoSolidRagdoll());
       image.resize(40);
       std::ofstream(JoinPath(f, "model.phy"), std::ios::binary)
           .write(reinterpret_cast<const char*>(image.data()), 40);
     },
     false, 1, "collision file: solid 0"},
    {"a folder of the collision file's name",
     [](const std::string& f) { std::filesystem::create_directory(JoinPath(f, "model.phy")); },
     false, 1, "model.phy: not a file that can be read; the collision model is not written"},
    {"a solid on no bone",
     [](const std::string& f) {
       PhyDescription d = TwoSolidRagdoll();
       d.text.replace(d.text.find("\"spine\""), 7, "\"tail\"");
       d.solids[1].hulls[0].clientData = 0;
       WritePhyFile(d, f, "model");
     },
     true, 0, "collision solid 1 (\"tail\") belongs to no bone", 1},
};

TEST(ExportCollision, TheCollisionFileBecomesTheSmdAndTheBlock) {
  for (const Case& c : kCases) {
    DecompileFixture fixture(TwoBoneModel());
    ASSERT_TRUE(fixture.ok());
    c.write(std::string(ModelDirectoryOf(fixture.context().mdlPath)));
    std::string qcText;
    TextWriter qc(&qcText);
    ExportCollisionModel(fixture.context(), qc);
    ASSERT_TRUE(qc.Close());
    EXPECT_EQ(fixture.Outcome().Failures(), c.problems) << c.what << "\n" << fixture.Log();
    EXPECT_EQ(fixture.Outcome().notes, c.notes) << c.what << "\n" << fixture.Log();
    EXPECT_THAT(fixture.Log(), HasSubstr(c.logged)) << c.what;
    EXPECT_EQ(fixture.OutputExists(c.smd), c.block) << c.what;
    if (c.block) {
      EXPECT_THAT(qcText, HasSubstr("\"" + std::string(c.smd) + "\" {\r\n")) << c.what;
      EXPECT_THAT(fixture.Output(c.smd), HasSubstr("nodes\r\n  0 \"pelvis\" -1\r\n"));
    } else {
      EXPECT_THAT(qcText, Not(HasSubstr("$collision"))) << c.what;
    }
  }
}

// A prop's solid is named after the collision file: where another output (the reference mesh)
// already holds the solid's file name, the SMD keeps that name in a folder made for it. A link
// planted under that name is not followed: the file is not written, and the job says so.
TEST(ExportCollision, ASolidNamedLikeTheMeshKeepsItsNameInAFolder) {
  for (bool planted : {false, true}) {
    DecompileFixture fixture(TwoBoneModel());
    ASSERT_TRUE(fixture.ok());
    WritePhyFile(OneSolidProp(1), std::string(ModelDirectoryOf(fixture.context().mdlPath)),
                 "model");
    fixture.context().output.names.FileFor("mesh", "physics.smd", "mesh.smd");
    const std::string out = fixture.OutputDirectory();
    std::filesystem::create_directories(out);
    TempDir elsewhere;
    if (planted)
      std::filesystem::create_directory_symlink(elsewhere.str(), JoinPath(out, "collision"));
    std::string qcText;
    TextWriter qc(&qcText);
    ExportCollisionModel(fixture.context(), qc);
    ASSERT_TRUE(qc.Close());
    EXPECT_FALSE(fixture.OutputExists("physics_2.smd"));
    if (planted) {
      EXPECT_TRUE(std::filesystem::is_empty(elsewhere.str()));
      EXPECT_EQ(fixture.Outcome().filesNotWritten, 1) << fixture.Log();
      EXPECT_THAT(qcText, Not(HasSubstr("$collision")));
    } else {
      EXPECT_TRUE(fixture.OutputExists("collision/physics.smd")) << fixture.Log();
      EXPECT_THAT(qcText, HasSubstr("$collisionmodel \"collision/physics.smd\" {\r\n"));
    }
  }
}

}  // namespace
}  // namespace kw::test
