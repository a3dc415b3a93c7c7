// A prop's one solid is stored by the compiler through the pose of its first animation's first
// frame: where that frame holds the root bone away from its rest pose, the decompile takes the
// stored points back through it; at rest they are only turned back out of prop space.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "PhyFixtures.h"
#include "decompiler/job/DecompileRun.h"

namespace kw::test {
namespace {

// One root bone at rest at the origin; the first frame of "idle" stores the root at `position`
// turned by `yaw` degrees (the compiler stores animation roots turned 90 degrees from the rest).
ModelDescription PosedProp(Vec3f position, float yawDegrees) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  const float half = yawDegrees * 0.5f * 3.14159265f / 180.0f;
  MdlBoneAnim root;
  root.bone = 0;
  root.rawRotation64 = PackQuat64(0, 0, std::sin(half), std::cos(half) < 0);
  root.rawPosition = {EncodeHalf(position.x), EncodeHalf(position.y), EncodeHalf(position.z)};
  MdlAnimation idle{.name = "@idle"};
  idle.data.bones = {root};
  d.animations = {idle};
  d.sequences = {MdlSequence{.label = "idle"}};
  return d;
}

// The bounds of the corners of an SMD's triangles.
std::array<float, 6> Bounds(const std::string& smd) {
  std::array<float, 6> box = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
  std::istringstream lines(smd.substr(smd.find("triangles")));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int bone = 0;
    float p[3];
    if (!(fields >> bone >> p[0] >> p[1] >> p[2])) continue;
    for (size_t i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], p[i]);
      box[i + 3] = std::max(box[i + 3], p[i]);
    }
  }
  return box;
}

TEST(PropPose, ASolidIsTakenBackThroughTheFirstFrame) {
  struct Case {
    const char* what;
    Vec3f position;
    float yaw;
    std::array<float, 6> box;  // the stored box (0, 0, 0) to (4, 2, 3) as the SMD gives it
  };
  const Case cases[] = {
      // Written turned back by 270 degrees the frame is the rest pose: no more than the turn
      // out of prop space.
      {"a first frame at rest", {0, 0, 0}, 90, {0, -4, 0, 2, 0, 3}},
      // Written as (10, 0, 0) turned -90 degrees: the corners go back through it.
      {"a first frame away from rest", {0, 10, 0}, 0, {0, -10, 0, 4, -8, 3}},
  };
  for (const Case& c : cases) {
    DecompileRun run;
    run.Write(PosedProp(c.position, c.yaw));
    WritePhyFile(OneSolidProp(1), run.dir.str(), "model");
    run.Run();
    const std::array<float, 6> box = Bounds(run.File("physics.smd"));
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-4) << c.what << " " << i;
  }
}

}  // namespace
}  // namespace kw::test
