// The model sections of the decompiled QC: one whole model against its expected text, then
// tables for skin families, key values, included models and the conditional lines.
#include <gtest/gtest.h>

#include "decompiler/anim/CaseName.h"
#include "decompiler/anim/DecompileFixture.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/qc/DecompiledQc.h"

namespace kw {
namespace {

using test::Crlf;
using test::DecompileFixture;
using test::ModelDescription;
using test::WrittenQc;

Matrix3x4f Stored(const Matrix3x4& m) {
  Matrix3x4f out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = m.m[i][j];
  return out;
}

ModelDescription WithOneSequence() {
  ModelDescription d;
  test::MdlBone root, child;
  root.name = "root";
  child.name = "child";
  child.parent = 0;
  child.position = {1, 2, 3};
  child.rotation = {0.5f, 0.25f, -1};
  d.bones = {root, child};
  test::MdlAnimation idle;
  idle.name = "@idle";
  d.animations = {idle};
  test::MdlSequence seq;
  seq.label = "idle";
  d.sequences = {seq};
  return d;
}

TEST(WriteDecompiledQc, WritesEverySectionInOrder) {
  ModelDescription d = WithOneSequence();
  d.poseParameters = {{"move_x", 0, 0, 1, 0}, {"yaw", 0, -180, 180, 360}};
  d.cdTextures = {"models/test/"};
  d.hitboxSets = {{"default", {{1, 2, {-1.5f, -2, -3}, {1, 2, 3.25f}, "box"}}}};
  d.attachments = {{"muzzle", 0, 1, Stored(EulerDegreesToMatrix({10, 20, 30}, {1, 2, 3}))}};
  d.includeModels = {{"", "models/weapons/shared.mdl"}};
  d.surfaceProp = "metal";
  d.keyValues = "mdlkeyvalue\n{\nprop_data {\n}\n}\n";
  d.eyePosition = {0, 0, 64};
  test::MdlIkChain leg{"leg", 0, {{0, {0.7f, 0, 0.3f}}, {0, {}}, {1, {}}}};
  test::MdlIkChain arm{"arm", 0, {{0, {1, 0, 0}}, {1, {}}}};
  d.ikChains = {leg, arm};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());

  // Every bone is defined, so that the compiler keeps those no vertex uses; the angles are in
  // degrees, in the order y, z, x of the stored radians.
  EXPECT_EQ(WrittenQc(f),
            Crlf("$definebone \"root\" \"\" 0.000000 0.000000 0.000000 0.000000 "
                 "0.000000 0.000000 0 0 0 0 0 0\n"
                 "$definebone \"child\" \"root\" 1.000000 2.000000 3.000000 14.323945 "
                 "-57.295780 28.647890 0 0 0 0 0 0\n"
                 "$poseparameter move_x 0.00 1.00\n"
                 "$poseparameter yaw -180.00 180.00 loop 360.00\n"
                 "$cdmaterials \"models/test/\"\n"
                 "$hboxset \"default\"\n"
                 "$hbox 2 \"child\" -1.500  -2.000  -3.000  1.000  2.000  3.250\n"
                 "$attachment \"muzzle\" \"child\" 1.00 2.00 3.00 rotate 10.00 20.00 30.00\n"
                 "$includemodel \"weapons/shared.mdl\"\n"
                 "$surfaceprop \"metal\"\n"
                 "$keyvalues  { prop_data { } } \n"
                 "$eyeposition 0.000 0.000 64.000\n"
                 "$illumposition 0.000 0.000 0.000\n"
                 "$ikchain leg child knee  0.700 0.000 0.300\n"
                 // Without IK rules of its own, and the compiler adds none.
                 "$sequence idle \"idle\" fps 30.00 noautoik\n"));
  EXPECT_TRUE(f.OutputExists("idle.smd"));
  EXPECT_EQ(f.Log(), "Creating idle.smd\r\n");
}

TEST(WriteDecompiledQc, AModelWithoutSequencesGetsItsSectionsAndAnIdle) {
  // The compiler needs a sequence, and the materials, hit boxes and the rest are the model's
  // whether it has sequences or not.
  ModelDescription d;
  d.poseParameters = {{"move_x", 0, 0, 1, 0}};
  d.eyePosition = {0, 0, 64};
  d.cdTextures = {"models/props/"};
  d.hitboxSets = {{"default", {{0, 0, {-1, -1, -1}, {1, 1, 1}, ""}}}};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(WrittenQc(f), Crlf("$definebone \"bone\" \"\" 0.000000 0.000000 0.000000 0.000000 "
                               "0.000000 0.000000 0 0 0 0 0 0\n"
                               "$poseparameter move_x 0.00 1.00\n"
                               "$cdmaterials \"models/props/\"\n"
                               "$hboxset \"default\"\n"
                               "$hbox 0 \"bone\" -1.000  -1.000  -1.000  1.000  1.000  1.000\n"
                               "$surfaceprop \"default\"\n"
                               "$eyeposition 0.000 0.000 64.000\n"
                               "$illumposition 0.000 0.000 0.000\n"
                               "$sequence idle \"hollowcast_idle\" fps 30\n"));
  EXPECT_TRUE(f.OutputExists("hollowcast_idle.smd"));
}

struct SkinCase {
  const char* what;
  std::vector<std::vector<int16_t>> families;
  const char* expected;
};

class SkinFamilies : public testing::TestWithParam<SkinCase> {};

TEST_P(SkinFamilies, TextureGroupBlock) {
  ModelDescription d = WithOneSequence();
  d.textures = {{"skin_a"}, {"skin_b"}, {"skin_c"}};
  d.skinFamilies = GetParam().families;
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  const std::string expected = Crlf(GetParam().expected);
  const size_t start = qc.find("$texturegroup");
  if (expected.empty()) {
    EXPECT_EQ(start, std::string::npos) << qc;
    return;
  }
  ASSERT_NE(start, std::string::npos) << qc;
  EXPECT_EQ(qc.substr(start, expected.size()), expected);
  EXPECT_EQ(qc.compare(start + expected.size(), 12, Crlf("$surfaceprop")), 0) << qc;
}

INSTANTIATE_TEST_SUITE_P(
    Families, SkinFamilies,
    testing::Values(
        SkinCase{"one family", {{0, 1, 2}}, ""},
        // Every reference of every family: a later family may replace any of them.
        SkinCase{"families equal references",
                 {{0, 1}, {2, 1}},
                 "$texturegroup skinfamilies\n{\n\t{ \"skin_a.vmt\" \"skin_b.vmt\" }\n"
                 "\t{ \"skin_c.vmt\" \"skin_b.vmt\" }\n}\n"},
        SkinCase{"three families over two references",
                 {{0, 1}, {2, 1}, {1, 0}},
                 "$texturegroup skinfamilies\n{\n\t{ \"skin_a.vmt\" \"skin_b.vmt\" }\n"
                 "\t{ \"skin_c.vmt\" \"skin_b.vmt\" }\n\t{ \"skin_b.vmt\" \"skin_a.vmt\" }\n}\n"},
        SkinCase{"two families over three references",
                 {{0, 1, 2}, {2, 1, 0}},
                 "$texturegroup skinfamilies\n{\n"
                 "\t{ \"skin_a.vmt\" \"skin_b.vmt\" \"skin_c.vmt\" }\n"
                 "\t{ \"skin_c.vmt\" \"skin_b.vmt\" \"skin_a.vmt\" }\n}\n"}),
    test::CaseName());

struct LineCase {
  const char* what;
  void (*change)(ModelDescription&);
  const char* expected;  // the line, or "" for none; found between the fixed lines
};

class ConditionalLines : public testing::TestWithParam<LineCase> {};

TEST_P(ConditionalLines, AppearAsStated) {
  ModelDescription d = WithOneSequence();
  GetParam().change(d);
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  const size_t from = qc.find(Crlf("$surfaceprop \"default\"\n"));
  // Found between the surface property and the sequences.
  const size_t to = qc.find("$sequence");
  ASSERT_NE(from, std::string::npos) << qc;
  ASSERT_NE(to, std::string::npos) << qc;
  const size_t afterSurface = from + Crlf("$surfaceprop \"default\"\n").size();
  EXPECT_EQ(qc.substr(afterSurface, to - afterSurface), Crlf(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConditionalLines,
    testing::Values(LineCase{"eye position at zero and an explicit illumination at zero",
                             [](ModelDescription&) {}, "$illumposition 0.000 0.000 0.000\n"},
                    LineCase{"eye position",
                             [](ModelDescription& d) {
                               d.eyePosition = {0, 0, 64};
                             },
                             "$eyeposition 0.000 0.000 64.000\n"
                             "$illumposition 0.000 0.000 0.000\n"},
                    // The compiler turns it by 90 degrees about z: (x, y, z) is written
                    // (y, -x, z).
                    LineCase{"illumination position turned back",
                             [](ModelDescription& d) {
                               d.illumPosition = {-0.5f, 2, 3};
                             },
                             "$illumposition 2.000 0.500 3.000\n"},
                    LineCase{"key values without the stored name",
                             [](ModelDescription& d) { d.keyValues = "$keyvalues\n{\n}"; },
                             "$keyvalues { }\n$illumposition 0.000 0.000 0.000\n"}),
    test::CaseName());

TEST(WriteDecompiledQc, KeyValuesLongerThan2000BytesAreWrittenWhole) {
  ModelDescription d = WithOneSequence();
  d.keyValues = "mdlkeyvalue\n{\nlong " + std::string(2500, 'k') + "\n}";
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  EXPECT_NE(WrittenQc(f).find(Crlf("$keyvalues  { long " + std::string(2500, 'k') + " }\n")),
            std::string::npos);
}

TEST(WriteDecompiledQc, IncludedModelNamesLoseTheirModelsPrefix) {
  ModelDescription d = WithOneSequence();
  d.includeModels = {{"", "models/weapons/shared.mdl"}, {"", "abc.mdl"}, {"", "short"}};
  DecompileFixture f(d);
  ASSERT_TRUE(f.ok());
  const std::string qc = WrittenQc(f);
  // The first seven characters go; a name of fewer than seven is written whole.
  EXPECT_NE(qc.find(Crlf("$includemodel \"weapons/shared.mdl\"\n$includemodel \"\"\n"
                         "$includemodel \"short\"\n")),
            std::string::npos)
      << qc;
}

TEST(WriteDecompiledQc, ADamagedTableIsReportedAndTheRestWritten) {
  ModelDescription d = WithOneSequence();
  d.poseParameters = {{"move_x", 0, 0, 1, 0}};
  test::ModelFileSet files = test::BuildModelFiles(d);
  test::Patch<int32_t>(files.mdl, offsetof(StudioHeader, poseParameterCount), 100000);
  test::TempDir dir;
  Result<LoadedModel> model = LoadModel(test::WriteModelFiles(files, dir.str(), "model", d));
  ASSERT_TRUE(model) << model.error();
  JobLog log;
  DecompileOutput output(dir.str(), OutputBudgetBytes(0, OutputBudgetRule{}), log);
  const JobThreads none;
  DecompileContext context(*model, "", 0, output, none);
  std::string text;
  TextWriter qc(&text);
  QcWriteState state;
  WriteDecompiledQc(context, state, qc);
  EXPECT_EQ(text.find("$poseparameter"), std::string::npos);
  EXPECT_NE(text.find("$sequence idle"), std::string::npos) << text;
  EXPECT_NE(log.Snapshot().find("pose parameter table"), std::string::npos) << log.Snapshot();
}

}  // namespace
}  // namespace kw
