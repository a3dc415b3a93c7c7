// A static prop's meshes and attachments are stored in the compiler's prop space (turned 90
// degrees about z); the decompile writes them turned back, at every level of detail, while its
// stated hit boxes are written as stored and generated ones are left to the compiler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "decompiler/job/DecompileRun.h"
#include "decompiler/math/PropSpace.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int32_t kStaticProp = 0x10;
constexpr int32_t kGeneratedHitboxes = 0x1;

// One triangle with a level of detail below it, an attachment at (1, 2, 3) turned 120 degrees
// about z, and one hit box.
ModelDescription Prop(int32_t flags) {
  ModelDescription d;
  d.flags = flags;
  d.bones = {MdlBone{.name = "static_prop"}};
  d.textures = {{"skin"}};
  MdlMesh mesh;
  mesh.vertices = {MakeVertex({10, 20, 30}, {1, 0, 0}), MakeVertex({0, 5, 0}, {0, 1, 0}),
                   MakeVertex({0, 0, 7}, {0, 0, 1})};
  MdlStripGroup group{.meshVertices = {0, 1, 2}, .indices = {0, 1, 2}};
  MdlLod lod{.meshes = {MdlStripMesh{.groups = {group}}}};
  MdlModel model{.name = "body", .meshes = {mesh}, .lods = {lod, lod}};
  model.lods[1].switchPoint = 20.0f;
  d.bodyParts = {MdlBodyPart{.name = "body", .models = {model}}};
  MdlAttachment a{.name = "light", .bone = 0};
  a.matrix = {{{-0.5f, -0.8660254f, 0, 1}, {0.8660254f, -0.5f, 0, 2}, {0, 0, 1, 3}}};
  d.attachments = {a};
  d.hitboxSets = {{"default", {{0, 0, {1, 2, 3}, {4, 5, 6}, ""}}}};
  return d;
}

TEST(StaticProp, MeshesAndAttachmentsAreTurnedBackAndHitBoxesKeptAsStated) {
  struct Case {
    const char* what;
    int32_t flags;
    const char* vertex;      // the start of the first vertex line, in both levels
    const char* attachment;  // the "$attachment" line
    bool hitboxLines;
  };
  const Case cases[] = {
      {"a model", 0, "0 10.000000 20.000000 30.000000 1.000000 0.000000 0.000000 ",
       "$attachment \"light\" \"static_prop\" 1.00 2.00 3.00 rotate 0.00 120.00 0.00", true},
      {"a static prop", kStaticProp,
       "0 20.000000 -10.000000 30.000000 0.000000 -1.000000 0.000000 ",
       "$attachment \"light\" \"static_prop\" 2.00 -1.00 3.00 rotate 0.00 30.00 0.00", true},
      {"a static prop with generated hit boxes", kStaticProp | kGeneratedHitboxes,
       "0 20.000000 -10.000000 30.000000 0.000000 -1.000000 0.000000 ",
       "$attachment \"light\" \"static_prop\" 2.00 -1.00 3.00 rotate 0.00 30.00 0.00", false},
      {"a model with generated hit boxes", kGeneratedHitboxes,
       "0 10.000000 20.000000 30.000000 1.000000 0.000000 0.000000 ",
       "$attachment \"light\" \"static_prop\" 1.00 2.00 3.00 rotate 0.00 120.00 0.00", false},
  };
  for (const Case& c : cases) {
    DecompileRun run(Prop(c.flags));
    for (const char* file : {"body.smd", "lod1_body.smd"})
      EXPECT_THAT(run.File(file), HasSubstr("triangles\r\nskin.tga\r\n" + std::string(c.vertex)))
          << c.what << " " << file;
    const std::string qc = run.Qc();
    EXPECT_THAT(qc, HasSubstr(std::string(c.attachment) + "\r\n")) << c.what;
    if (c.hitboxLines) {
      EXPECT_THAT(qc, HasSubstr(Crlf("$hboxset \"default\"\n$hbox 0 \"static_prop\" 1.000  2.000  "
                                     "3.000  4.000  5.000  6.000\n")))
          << c.what;
    } else {
      EXPECT_THAT(qc, Not(HasSubstr("$hbox"))) << c.what;
    }
  }
}

TEST(StaticProp, TheTurnBackUndoesTheCompilersTurn) {
  // The compiler's turn: (x, y, z) -> (-y, x, z).
  const Vector3 points[] = {{1, 2, 3}, {-4, 0.5f, 0}, {0, 0, -9}};
  for (const Vector3& p : points) {
    const Vector3 back = PropSpaceToModel(Vector3{-p.y, p.x, p.z});
    EXPECT_EQ(back, p);
  }
  Matrix3x4 turned = EulerDegreesToMatrix({0, 100, 0}, {-2, 1, 3});
  const Matrix3x4 back = PropSpaceToModel(turned);
  const EulerDegrees angles = MatrixToEulerDegrees(back);
  EXPECT_NEAR(angles.yaw, 10.0f, 1e-4);
  EXPECT_NEAR(back.m[0][3], 1.0f, 1e-6);
  EXPECT_NEAR(back.m[1][3], 2.0f, 1e-6);
  EXPECT_NEAR(back.m[2][3], 3.0f, 1e-6);
}

}  // namespace
}  // namespace kw::test
