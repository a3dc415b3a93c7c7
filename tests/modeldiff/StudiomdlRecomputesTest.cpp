// The opt-in check (KILNWORKS_SDK, KILNWORKS_GAME) of what the model diff counts as recomputed by
// the compiler, against the real studiomdl and hand-written SMDs (no decompile involved): it
// welds vertices alike but for normals within two degrees, flattens a small hull that its
// double keeps whole, stores positions in steps truncated toward zero, and puts frames of one
// value under a turning parent one step apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "decompiler/anim/Pose.h"
#include "decompiler/loader/ModelFiles.h"
#include "decompiler/phy/PhyReader.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

struct Sdk {
  std::string studiomdl, game;
};

std::optional<Sdk> FindSdk() {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  if (!sdk || !*sdk || !game || !*game) return std::nullopt;
  return Sdk{(fs::path(sdk) / "studiomdl.exe").string(), game};
}

constexpr const char* kNoSdk =
    "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with gameinfo.txt) "
    "to see what the real studiomdl recomputes";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compiles the QC (with the SMDs beside it) into a folder of this process's own below the
// game's models; returns the .mdl path (empty when studiomdl failed). The folder is removed
// when the test ends.
class Compiled {
 public:
  Compiled(const Sdk& sdk, const std::string& name, const std::string& qcBody,
           const std::map<std::string, std::string>& smds)
      : folder_(fs::path(sdk.game) / "models" /
                ("kilnworks_recompute_test_" + std::to_string(getpid()))) {
    for (const auto& [file, text] : smds) dir_.Write(file, text);
    const std::string qc = dir_.Write(
        "m.qc", "$modelname \"" + folder_.filename().string() + "/" + name + ".mdl\"\n" + qcBody);
    const int code =
        RunProgram(sdk.studiomdl, {"-game", sdk.game, "-nop4", qc}, dir_.File("log.txt"));
    EXPECT_EQ(code, 0) << ReadText(dir_.File("log.txt"));
    if (code == 0) mdl_ = (folder_ / (name + ".mdl")).string();
  }
  ~Compiled() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  const std::string& mdl() const { return mdl_; }

 private:
  TempDir dir_;
  fs::path folder_;
  std::string mdl_;
};

std::string Line(std::initializer_list<double> values) {
  std::ostringstream out;
  out.precision(9);
  for (double v : values) out << ' ' << v;
  return out.str();
}

TEST(StudiomdlRecomputes, WeldsVerticesAlikeButForNormalsWithinTwoDegrees) {
  const std::optional<Sdk> sdk = FindSdk();
  if (!sdk) GTEST_SKIP() << kNoSdk;
  // Two triangles meet in a corner of one place, texture coordinates and bone; the second's
  // normal there is turned by `degrees`. Their other corners differ.
  for (const auto& [degrees, vertices] : {std::pair{1.5, 5}, std::pair{2.5, 6}}) {
    const double r = degrees * 3.14159265358979 / 180.0;
    const std::string smd =
        "version 1\nnodes\n  0 \"root\" -1\nend\nskeleton\ntime 0\n  0 0 0 0 0 0 0\nend\n"
        "triangles\nmat\n0" +
        Line({0, 0, 0, 0, 0, 1, 0.5, 0.5}) + "\n0" + Line({3, 0, 0, 0, 0, 1, 0.1, 0.3}) + "\n0" +
        Line({0, 5, 0, 0, 0, 1, 0.2, 0.3}) + "\nmat\n0" +
        Line({0, 0, 0, std::sin(r), 0, std::cos(r), 0.5, 0.5}) + "\n0" +
        Line({0, -5, 0, 0, 0, 1, 0.7, 0.3}) + "\n0" + Line({3, 0, 0, 0, 0, 1, 0.8, 0.3}) +
        "\nend\n";
    Compiled c(*sdk, "weld",
               "$cdmaterials \"x\"\n$model \"studio\" \"ref.smd\"\n"
               "$sequence idle \"ref\" fps 30\n",
               {{"ref.smd", smd}});
    ASSERT_FALSE(c.mdl().empty());
    Result<LoadedModel> model = LoadModel(c.mdl());
    ASSERT_TRUE(model) << model.error();
    Result<RecordArray<BodyPartRecord>> parts = model->BodyParts();
    ASSERT_TRUE(parts && parts->size() == 1);
    Result<RecordArray<ModelRecord>> models = model->Models(*parts->At(0));
    ASSERT_TRUE(models && models->size() == 1);
    EXPECT_EQ((*models->At(0))->vertexCount, vertices) << degrees << " degrees";
  }
}

// The hull of a bottom square (radius 0.46), two points half way up (radius 0.4, at 30 and 150
// degrees) and a top, `scale` times, as a collision SMD.
std::string SmallHullSmd(double scale) {
  std::vector<std::array<double, 3>> p;
  for (double a : {45.0, 135.0, 225.0, 315.0})
    p.push_back({0.46 * std::cos(a * 3.14159265358979 / 180),
                 0.46 * std::sin(a * 3.14159265358979 / 180), -0.35});
  for (double a : {30.0, 150.0})
    p.push_back({0.4 * std::cos(a * 3.14159265358979 / 180),
                 0.4 * std::sin(a * 3.14159265358979 / 180), 0.04});
  p.push_back({0, 0, 0.27});
  for (auto& q : p)
    for (double& v : q) v *= scale;
  // Every face of the hull: each triple with all other points on one side, wound outward.
  std::string smd =
      "version 1\nnodes\n  0 \"root\" -1\nend\nskeleton\ntime 0\n  0 0 0 0 0 0 0\nend\ntriangles\n";
  auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j)
      for (size_t k = j + 1; k < p.size(); ++k) {
        const auto u = sub(p[j], p[i]), w = sub(p[k], p[i]);
        const std::array<double, 3> n = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                         u[0] * w[1] - u[1] * w[0]};
        int above = 0, below = 0;
        for (size_t m = 0; m < p.size(); ++m) {
          const auto d = sub(p[m], p[i]);
          const double s = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
          above += s > 1e-9, below += s < -1e-9;
        }
        if (above && below) continue;
        const size_t b = above ? k : j, c = above ? j : k;
        smd += "phy\n";
        for (size_t v : {i, b, c})
          smd.append("0").append(Line({p[v][0], p[v][1], p[v][2], 0, 0, 1, 0, 0})).append("\n");
      }
  return smd + "end\n";
}

TEST(StudiomdlRecomputes, FlattensASmallHullThatItsDoubleKeepsWhole) {
  const std::optional<Sdk> sdk = FindSdk();
  if (!sdk) GTEST_SKIP() << kNoSdk;
  for (const auto& [scale, points] : {std::pair{1.0, 3}, std::pair{2.0, 7}}) {
    Compiled c(*sdk, "hull",
               "$cdmaterials \"x\"\n$body body \"c.smd\"\n$sequence idle \"c.smd\"\n"
               "$collisionmodel \"c.smd\" {\n$mass 1\n}\n",
               {{"c.smd", SmallHullSmd(scale)}});
    ASSERT_FALSE(c.mdl().empty());
    fs::path phy = c.mdl();
    phy.replace_extension(".phy");
    Result<std::vector<uint8_t>> image = LoadFileImage(phy.string());
    ASSERT_TRUE(image) << image.error();
    Result<CollisionModel> collision = LoadCollisionModel(*image);
    ASSERT_TRUE(collision) << collision.error();
    ASSERT_EQ(collision->solids.size(), 1u);
    std::set<std::array<long, 3>> distinct;
    for (const CollisionHull& h : collision->solids[0].hulls)
      for (const Vector3& q : h.points)
        distinct.insert(
            {std::lround(q.x * 1000), std::lround(q.y * 1000), std::lround(q.z * 1000)});
    EXPECT_EQ(static_cast<int>(distinct.size()), points) << "scale " << scale;
  }
}

// A skeleton of root, "p" (at 1 2 3) and "c" below it, with an animation whose frames give c's
// y and p's rotation.
struct Frame {
  double childY, parentTurn;
};
std::map<std::string, std::string> ChainSmds(const std::vector<Frame>& frames) {
  const std::string nodes = "nodes\n  0 \"root\" -1\n  1 \"p\" 0\n  2 \"c\" 1\nend\n";
  std::string anim = "version 1\n" + nodes + "skeleton\n";
  for (size_t f = 0; f < frames.size(); ++f)
    anim += "time " + std::to_string(f) + "\n  0 0 0 0 0 0 0\n  1" +
            Line({1, 2, 3, frames[f].parentTurn, frames[f].parentTurn / 2, -frames[f].parentTurn}) +
            "\n  2" + Line({0, frames[f].childY, 0, 0, 0, 0}) + "\n";
  return {{"ref.smd", "version 1\n" + nodes +
                          "skeleton\ntime 0\n  0 0 0 0 0 0 0\n  1 1 2 3 0 0 0\n  2 0 -18 0 0 0 0\n"
                          "end\ntriangles\nmat\n2 0 0 0 0 0 1 0 0 1 2 1\n"
                          "2 1 0 0 0 0 1 1 0 1 2 1\n2 0 1 0 0 0 1 0 1 1 2 1\nend\n"},
          {"a.smd", anim + "end\n"}};
}

// The compiled y offsets of c from its rest, in steps of its scale, for the first `frames`.
std::vector<double> ChildSteps(const std::string& mdl, size_t frames, float* scale) {
  std::vector<double> steps;
  Result<LoadedModel> model = LoadModel(mdl);
  EXPECT_TRUE(model) << model.error();
  if (!model) return steps;
  Result<std::vector<BoneRecord>> bones = LoadBones(*model);
  EXPECT_TRUE(bones && bones->size() == 3);
  if (!bones || bones->size() != 3) return steps;
  *scale = (*bones)[2].positionScale.y;
  Pose pose;
  for (size_t f = 0; f < frames; ++f) {
    if (!DecodeAnimationPose(*model, 0, static_cast<int>(f), pose)) break;
    steps.push_back((pose.positions[2].y - (*bones)[2].position.y) / *scale);
  }
  return steps;
}

const std::string kChainQc =
    "$cdmaterials \"x\"\n$model \"studio\" \"ref.smd\"\n$sequence a \"a\" fps 30\n";

TEST(StudiomdlRecomputes, StoresPositionsInStepsTruncatedTowardZero) {
  const std::optional<Sdk> sdk = FindSdk();
  if (!sdk) GTEST_SKIP() << kNoSdk;
  // Offsets in steps of 1000 / 32768 units: the largest, -1000 units, makes that the scale.
  const double step = 1000.0 / 32768;
  const double offsets[] = {0, -32768, 100.9, 100.5, -100.9, -1000.7, 0.81, -0.81};
  const double expected[] = {0, -32768, 100, 100, -100, -1000, 0, 0};
  std::vector<Frame> frames;
  for (double o : offsets) frames.push_back({-18 + o * step, 0});
  Compiled c(*sdk, "steps", kChainQc, ChainSmds(frames));
  ASSERT_FALSE(c.mdl().empty());
  float scale = 0;
  const std::vector<double> steps = ChildSteps(c.mdl(), frames.size(), &scale);
  ASSERT_EQ(steps.size(), std::size(expected));
  EXPECT_FLOAT_EQ(scale, static_cast<float>(step));
  for (size_t f = 0; f < std::size(expected); ++f)
    EXPECT_NEAR(steps[f], expected[f], 1e-3) << "frame " << f;
}

TEST(StudiomdlRecomputes, PutsFramesOfOneValueUnderATurningParentOneStepApart) {
  const std::optional<Sdk> sdk = FindSdk();
  if (!sdk) GTEST_SKIP() << kNoSdk;
  // c parked 48050 units away (a step of about 1.47 units) in every frame but the first.
  std::vector<Frame> frames = {{-18, 0}};
  for (int f = 1; f < 12; ++f) frames.push_back({-48068.398438, 0.1 * f});
  Compiled c(*sdk, "parked", kChainQc, ChainSmds(frames));
  ASSERT_FALSE(c.mdl().empty());
  float scale = 0;
  const std::vector<double> steps = ChildSteps(c.mdl(), frames.size(), &scale);
  ASSERT_EQ(steps.size(), frames.size());
  std::set<long> values;
  for (size_t f = 1; f < steps.size(); ++f) values.insert(std::lround(steps[f]));
  EXPECT_EQ(values, (std::set<long>{-32768, -32767})) << "a step of " << scale << " units";
}

}  // namespace
}  // namespace kw::test
