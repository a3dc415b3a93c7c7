// The decompile job with a collision file beside the model: the collision SMD lands in the
// output folder and the collision block closes the QC, after the sequences; a damaged file is
// reported and the rest of the model is decompiled all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "PhyFixtures.h"
#include "common/Paths.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/CollisionSmd.h"

namespace kw::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

ModelDescription RagdollModel() {
  ModelDescription d;
  d.bones = {MdlBone{.name = "pelvis"},
             MdlBone{.name = "spine", .parent = 0, .position = {0, 0, 10}}};
  d.surfaceProp = "flesh";
  d.animations = {MdlAnimation{.name = "idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle"}};
  return d;
}

TEST(DecompileJobCollision, TheCollisionBlockClosesTheQcAfterTheSequences) {
  DecompileRun run;
  std::string mdl = run.Write(RagdollModel());
  WritePhyFile(TwoSolidRagdoll(), std::string(ModelDirectoryOf(mdl)), "model");
  run.Run();
  EXPECT_TRUE(run.result.Succeeded()) << run.Log();
  EXPECT_THAT(run.Log(), HasSubstr(std::string("Creating ") + kCollisionSmdName));
  EXPECT_TRUE(run.Exists(kCollisionSmdName));
  std::string qc = run.Qc();
  size_t sequence = qc.find("$sequence idle");
  size_t joints = qc.find("$collisionjoints \"hollowcast_physics.smd\" {");
  ASSERT_NE(sequence, std::string::npos) << qc;
  ASSERT_NE(joints, std::string::npos) << qc;
  EXPECT_LT(sequence, joints);
  EXPECT_THAT(qc, EndsWith("\t$noselfcollisions\r\n}\r\n"));
}

TEST(DecompileJobCollision, ADamagedCollisionFileIsReportedAndTheRestWritten) {
  DecompileRun run;
  std::string mdl = run.Write(RagdollModel());
  std::vector<uint8_t> image = BuildPhyImage(TwoSolidRagdoll());
  std::ofstream(JoinPath(ModelDirectoryOf(mdl), "model.phy"), std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), 30);
  run.Run();
  EXPECT_TRUE(run.result.completed) << run.Log();
  EXPECT_EQ(run.result.problems, 1) << run.Log();
  EXPECT_THAT(run.Log(), HasSubstr("model.phy: collision file: solid 0"));
  EXPECT_THAT(run.Qc(), HasSubstr("$sequence idle"));
  EXPECT_THAT(run.Qc(), Not(HasSubstr("$collision")));
  EXPECT_FALSE(run.Exists(kCollisionSmdName));
}

}  // namespace
}  // namespace kw::test
