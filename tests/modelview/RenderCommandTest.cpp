// `kilnworks render` and `thumbnail` on the command line: pictures of the size asked, and a clear
// error without a picture for arguments or choices the model cannot take.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "modelview/RunRender.h"
#include "support/TempDir.h"
#include "support/UsageError.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw {
namespace {

test::ModelDescription OneQuadOneSequence() {
  test::ModelDescription d;
  test::MdlMesh mesh;
  for (Vec3f p : {Vec3f{0, 0, 0}, Vec3f{4, 0, 0}, Vec3f{4, 0, 4}, Vec3f{0, 0, 4}})
    mesh.vertices.push_back(test::MakeVertex(p, {0, -1, 0}));
  // Clockwise seen from the side its normals face (-y), as the strip file holds the front.
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}};
  test::MdlModel model;
  model.meshes = {mesh};
  test::MdlBodyPart part;
  part.models = {model};
  d.bodyParts = {part};
  d.textures = {test::MdlTexture{}};
  test::MdlAnimation animation;
  animation.frameCount = 3;
  d.animations = {animation};
  d.sequences = {test::MdlSequence{}};  // "idle"
  return d;
}

struct CommandCase {
  const char* what;
  std::vector<std::string> args;  // MODEL and OUT stand for the model and the picture
  int exitCode;
  int width, height;  // of the picture written; 0: none is written
};

class PictureCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(PictureCommand, WritesThePictureOrSaysWhy) {
  const CommandCase& c = GetParam();
  test::TempDir dir;
  const std::string mdl = test::WriteModel(OneQuadOneSequence(), dir.str());
  const std::string out = dir.File("out.png");
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(a == "MODEL" ? mdl : a == "OUT" ? out : a);
  test::CommandRun run = test::RunRender(args, dir.str());
  EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
  if (c.width == 0) {
    EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    EXPECT_FALSE(run.err.empty()) << c.what;
    if (c.exitCode == 2) {
      EXPECT_TRUE(test::IsUsageErrorOf(run.err, c.args[0])) << c.what << ": " << run.err;
    }
    return;
  }
  QImage image(QString::fromStdString(out));
  EXPECT_EQ(image.width(), c.width) << c.what;
  EXPECT_EQ(image.height(), c.height) << c.what;
  // The model covers some of the picture: not every pixel is the background's.
  bool varied = false;
  for (int y = 0; y < image.height() && !varied; ++y)
    for (int x = 0; x < image.width() && !varied; ++x)
      varied = image.pixel(x, y) != image.pixel(0, 0);
  EXPECT_TRUE(varied) << c.what;
}

void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureCommand,
    testing::Values(
        CommandCase{"render default size", {"render", "MODEL", "-o", "OUT"}, 0, 512, 512},
        CommandCase{"render size, angle, frame",
                    {"render", "MODEL", "-o", "OUT", "--size", "96x48", "--angle", "-90,-30",
                     "--sequence", "idle", "--frame", "2"},
                    0,
                    96,
                    48},
        CommandCase{"thumbnail", {"thumbnail", "MODEL", "-s", "40", "OUT"}, 0, 40, 40},
        CommandCase{"render without output", {"render", "MODEL"}, 2, 0, 0},
        CommandCase{"render output without a name", {"render", "MODEL", "-o"}, 2, 0, 0},
        CommandCase{"thumbnail of size 0", {"thumbnail", "MODEL", "-s", "0", "OUT"}, 2, 0, 0},
        CommandCase{"thumbnail without output", {"thumbnail", "MODEL", "-s", "40"}, 2, 0, 0},
        CommandCase{"render size without height",
                    {"render", "MODEL", "-o", "OUT", "--size", "64"},
                    2,
                    0,
                    0},
        CommandCase{"render pitch past the pole",
                    {"render", "MODEL", "-o", "OUT", "--angle", "0,95"},
                    2,
                    0,
                    0},
        CommandCase{"render frame without sequence",
                    {"render", "MODEL", "-o", "OUT", "--frame", "1"},
                    2,
                    0,
                    0},
        CommandCase{"render unknown sequence",
                    {"render", "MODEL", "-o", "OUT", "--sequence", "walk"},
                    1,
                    0,
                    0},
        CommandCase{"render frame past the last",
                    {"render", "MODEL", "-o", "OUT", "--sequence", "idle", "--frame", "3"},
                    1,
                    0,
                    0},
        CommandCase{"render skin the model lacks",
                    {"render", "MODEL", "-o", "OUT", "--skin", "1"},
                    1,
                    0,
                    0},
        CommandCase{"render missing model", {"render", "nothing-here.mdl", "-o", "OUT"}, 1, 0, 0},
        CommandCase{"thumbnail without size value", {"thumbnail", "MODEL", "-s"}, 2, 0, 0}),
    [](const testing::TestParamInfo<CommandCase>& param) {
      std::string name;
      for (const char* p = param.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

}  // namespace
}  // namespace kw
