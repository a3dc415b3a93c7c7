// The diff finds and names a single change of each property of a written model: the table
// changes one record of the fixture and states the properties that must differ, and no others.
// Identical models and a renumbering of the vertices compare "same".
#include <gtest/gtest.h>

#include <functional>

#include "DiffFixture.h"
#include "modeldiff/DiffSupport.h"

namespace kw::test {
namespace {

struct SingleChange {
  const char* name;
  std::function<void(DiffFixture&)> change;
  std::set<std::string> properties;  // exactly the properties that differ
};

ModelDescription& M(DiffFixture& f) {
  return f.model;
}
MdlMesh& Skin(DiffFixture& f) {
  return f.model.bodyParts[0].models[0].meshes[0];
}

const SingleChange kChanges[] = {
    // The frames of a bone without data of its own follow its bind pose.
    {"bone moved",
     [](DiffFixture& f) { M(f).bones[1].position.z = 11; },
     {"bones: bind pose positions", "animation \"idle\"", "animation \"walk\""}},
    {"bone turned",
     [](DiffFixture& f) {
       M(f).bones[1].quaternion = {0, 0, 0.0087265f, 0.9999619f};
     },
     {"bones: bind pose rotations", "animation \"idle\""}},
    {"bone reparented", [](DiffFixture& f) { M(f).bones[3].parent = 1; }, {"bones: parents"}},
    {"bone added",
     [](DiffFixture& f) {
       M(f).bones.push_back(FixtureBone("extra", 0, {1, 1, 1}));
     },
     {"bones"}},
    {"bone flag",
     [](DiffFixture& f) { M(f).bones[2].flags = kBoneFlagAlignRotations; },
     {"bones: flags"}},
    {"jiggle length",
     [](DiffFixture& f) { M(f).bones[3].jiggle->length = 14; },
     {"procedural bones"}},
    {"vertex moved",
     [](DiffFixture& f) { Skin(f).vertices[3].position.x = 12; },
     {"vertices: positions", "triangles"}},
    {"normal turned",
     [](DiffFixture& f) {
       Skin(f).vertices[1].normal = {0, 0.0175f, 0.99985f};
     },
     {"vertices: normals"}},
    {"uv moved",
     [](DiffFixture& f) { Skin(f).vertices[2].texCoord[1] = 0.9f; },
     {"vertices: texture coordinates"}},
    {"weights",
     [](DiffFixture& f) {
       Skin(f).vertices[1].weight[0] = 0.3f, Skin(f).vertices[1].weight[1] = 0.7f;
     },
     {"vertices: weights"}},
    {"triangle dropped", [](DiffFixture& f) { Skin(f).triangles.pop_back(); }, {"triangles"}},
    {"triangle turned over",
     [](DiffFixture& f) {
       Skin(f).triangles[0] = {0, 2, 1};
     },
     {"triangles"}},
    {"material renamed",
     [](DiffFixture& f) { M(f).textures[1].name = "steel"; },
     {"materials", "skin families", "triangles"}},
    {"materials reordered",
     [](DiffFixture& f) {
       std::swap(M(f).textures[0], M(f).textures[1]);
       M(f).bodyParts[0].models[0].meshes[0].material = 1;
       M(f).bodyParts[0].models[0].meshes[1].material = 0;
       M(f).skinFamilies = {{1, 0}, {0, 0}};
       M(f).bodyParts[0].models[0].eyeballs[0].texture = 1;
     },
     {"materials"}},
    {"cdmaterials", [](DiffFixture& f) { M(f).cdTextures = {"models/other/"}; }, {"$cdmaterials"}},
    {"skin family",
     [](DiffFixture& f) {
       M(f).skinFamilies[1] = {1, 0};
     },
     {"skin families"}},
    {"attachment moved",
     [](DiffFixture& f) { M(f).attachments[0].matrix.m[2][3] = 4; },
     {"attachments: positions"}},
    {"attachment turned",
     [](DiffFixture& f) {
       M(f).attachments[0].matrix = {{{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 3}}};
     },
     {"attachments: rotations"}},
    {"attachment bone",
     [](DiffFixture& f) { M(f).attachments[0].bone = 1; },
     {"attachments: bones"}},
    {"hit box bounds",
     [](DiffFixture& f) { M(f).hitboxSets[0].hitboxes[0].boundsMax.z = 12; },
     {"hit boxes: bounds"}},
    {"hit box added",
     [](DiffFixture& f) {
       M(f).hitboxSets[0].hitboxes.push_back({2, 1, {}, {1, 1, 1}, ""});
     },
     {"hit boxes"}},
    {"pose parameter range",
     [](DiffFixture& f) { M(f).poseParameters[0].end = 90; },
     {"pose parameters"}},
    {"IK chain knee",
     [](DiffFixture& f) {
       M(f).ikChains[0].links[0].kneeDirection = {1, 0, 0};
     },
     {"IK chains"}},
    {"include model", [](DiffFixture& f) { M(f).includeModels.clear(); }, {"$includemodel"}},
    {"header flag", [](DiffFixture& f) { M(f).flags |= 0x10; }, {"header flags"}},
    {"hull box", [](DiffFixture& f) { M(f).hullAndViewBounds[5] = 70; }, {"header boxes"}},
    {"eye position",
     [](DiffFixture& f) { M(f).eyePosition.z = 60; },
     {"eye and illumination positions"}},
    {"surface property", [](DiffFixture& f) { M(f).surfaceProp = "wood"; }, {"surface property"}},
    {"key values", [](DiffFixture& f) { M(f).keyValues = "mdlkeyvalue\n{\n}\n"; }, {"key values"}},
    {"sequence dropped", [](DiffFixture& f) { M(f).sequences.pop_back(); }, {"sequences"}},
    {"sequence flags",
     [](DiffFixture& f) { M(f).sequences[0].flags = kSequenceLooping; },
     {"sequences: flags"}},
    {"activity",
     [](DiffFixture& f) { M(f).sequences[0].activityName = "ACT_WALK"; },
     {"sequences: activities"}},
    {"fade",
     [](DiffFixture& f) { M(f).sequences[1].fadeInTime = 0.5f; },
     {"sequences: fade times"}},
    {"blend", [](DiffFixture& f) { M(f).sequences[0].paramIndex0 = 0; }, {"sequences: blends"}},
    {"node",
     [](DiffFixture& f) {
       M(f).nodeNames = {"standing"};
       M(f).sequences[0].entryNode = M(f).sequences[0].exitNode = 1;
     },
     {"sequences: nodes"}},
    {"event moved",
     [](DiffFixture& f) { M(f).sequences[0].events[0].cycle = 0.75f; },
     {"sequences: events"}},
    {"IK lock",
     [](DiffFixture& f) { M(f).sequences[0].ikLocks[0].localRotationWeight = 1; },
     {"sequences: IK locks"}},
    {"layer",
     [](DiffFixture& f) { M(f).sequences[1].layers[0].tail = 0.7f; },
     {"sequences: layers"}},
    {"sequence key values",
     [](DiffFixture& f) { M(f).sequences[0].keyValues.reset(); },
     {"sequences: key values"}},
    {"animation frame",
     [](DiffFixture& f) {
       MdlStream& x = *(*M(f).animations[0].data.bones[1].positionStreams)[0];
       x = StreamOf({7, 10, 13, 19, 19});
     },
     {"animation \"idle\""}},
    {"animation rate", [](DiffFixture& f) { M(f).animations[1].fps = 24; }, {"animation \"walk\""}},
    {"animation renamed",
     [](DiffFixture& f) { M(f).animations[1].name = "run"; },
     {"animations", "sequences: blends"}},
    {"movement",
     [](DiffFixture& f) { M(f).animations[1].movements[0].v1 = 40; },
     {"animations: movement pieces"}},
    {"IK rule",
     [](DiffFixture& f) { M(f).animations[0].ikRules[0].record.tail = 0.5f; },
     {"animations: IK rules"}},
    {"flex renamed",
     [](DiffFixture& f) { M(f).flexDescs[1] = "grin"; },
     {"flex descriptors", "flex rules"}},
    {"flex controller range",
     [](DiffFixture& f) { M(f).flexControllers[1].max = 2; },
     {"flex controllers"}},
    {"flex rule", [](DiffFixture& f) { M(f).flexRules[1].ops[1].value = 0.25f; }, {"flex rules"}},
    {"eyeball",
     [](DiffFixture& f) { M(f).bodyParts[0].models[0].eyeballs[0].radius = 0.6f; },
     {"eyeballs"}},
    {"mouth", [](DiffFixture& f) { M(f).mouths[0].flexDesc = 1; }, {"mouths"}},
    {"collision mass",
     [](DiffFixture& f) {
       f.phy->text =
           "solid {\n\"index\" \"0\"\n\"name\" \"physics\"\n\"mass\" \"90.000000\"\n}\n"
           "editparams {\n\"rootname\" \"\"\n\"totalmass\" \"90.000000\"\n}\n";
     },
     {"collision model: masses"}},
    {"collision hull moved",
     [](DiffFixture& f) {
       f.phy->solids[0].hulls[0] = BoxHull({-4, -4, 5}, {4, 4, 25});
     },
     {"collision model: hulls"}},
    {"collision model dropped", [](DiffFixture& f) { f.phy.reset(); }, {"collision model"}},
};

class SingleChangeTest : public ::testing::TestWithParam<SingleChange> {};

TEST_P(SingleChangeTest, IsFoundAndNamed) {
  const DiffFixture a = MakeDiffFixture();
  DiffFixture b = MakeDiffFixture();
  GetParam().change(b);
  const DiffReport report = DiffFixtures(a, b);
  EXPECT_EQ(PropertiesOf(report), GetParam().properties) << ReportLines(report);
  EXPECT_EQ(report.Verdict(), DiffVerdict::Differs) << ReportLines(report);
  // Each property names its worst case.
  for (const PropertyDiff& d : report.properties) EXPECT_FALSE(d.worst.empty()) << d.property;
}

INSTANTIATE_TEST_SUITE_P(ModelDiff, SingleChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<SingleChange>& param) {
                           std::string n = param.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(ModelDiff, IdenticalModelsAreTheSame) {
  const DiffReport report = DiffFixtures(MakeDiffFixture(), MakeDiffFixture());
  EXPECT_EQ(report.Verdict(), DiffVerdict::Same) << ReportLines(report);
  EXPECT_EQ(VerdictLine(report), "same");
  // It compared what the fixture holds.
  std::map<std::string, int64_t> compared(report.compared.begin(), report.compared.end());
  EXPECT_EQ(compared["bones"], 4);
  EXPECT_EQ(compared["vertices"], 7);
  EXPECT_EQ(compared["triangles"], 3);
  EXPECT_EQ(compared["animation samples (bone x frame)"], 2 * 5 * 4);
}

// The compiler numbers vertices its own way: the same triangles over vertices in another order
// are the same model.
TEST(ModelDiff, RenumberedVerticesAreTheSame) {
  DiffFixture b = MakeDiffFixture();
  MdlMesh& skin = Skin(b);
  std::swap(skin.vertices[0], skin.vertices[3]);
  for (auto& t : skin.triangles)
    for (uint16_t& v : t) v = v == 0 ? 3 : v == 3 ? 0 : v;
  const DiffReport report = DiffFixtures(MakeDiffFixture(), b);
  EXPECT_EQ(report.Verdict(), DiffVerdict::Same) << ReportLines(report);
}

// Key values are the compiler's tokens: a brace touching a word is a token of its own, so the
// compiler's spacing of the same block is no difference; a brace inside quotes is text.
TEST(ModelDiff, KeyValuesCompareAsTokens) {
  struct Case {
    const char* model;
    const char* sequence;
    bool same;
  } cases[] = {
      {"mdlkeyvalue{prop_data{\"base\" \"metal.small\"}}", "mdlkeyvalue{tags loop}", true},
      {"mdlkeyvalue { prop_data { \"base\" \"metal.small\" } }", "mdlkeyvalue {tags loop }", true},
      {"mdlkeyvalue{prop_data{\"base\" \"metal.small}\"}}", "mdlkeyvalue{tags loop}", false},
      {"mdlkeyvalue{prop_data{\"base\" \"metal.small\"}}", "mdlkeyvalue{\"tags loop\"}", false},
  };
  for (const Case& c : cases) {
    DiffFixture b = MakeDiffFixture();
    b.model.keyValues = c.model;
    b.model.sequences[0].keyValues = c.sequence;
    const DiffReport report = DiffFixtures(MakeDiffFixture(), b);
    EXPECT_EQ(report.Verdict() == DiffVerdict::Same, c.same) << c.model << " " << c.sequence << "\n"
                                                             << ReportLines(report);
  }
}

// Two body parts may share a name ("$model studio" twice): they pair in order, so that the same
// model compares the same and a change of the second is found in the second.
TEST(ModelDiff, RepeatedBodyPartNamesPairInOrder) {
  auto twoParts = [] {
    DiffFixture f = MakeDiffFixture();
    MdlBodyPart second = f.model.bodyParts[0];
    second.models[0].eyeballs.clear();
    for (StudioVertex& v : second.models[0].meshes[0].vertices) v.position.x += 100;
    f.model.bodyParts.push_back(second);
    return f;
  };
  EXPECT_EQ(DiffFixtures(twoParts(), twoParts()).Verdict(), DiffVerdict::Same)
      << ReportLines(DiffFixtures(twoParts(), twoParts()));
  DiffFixture b = twoParts();
  b.model.bodyParts[1].models[0].meshes[0].vertices[1].texCoord[0] = 0.5f;
  const DiffReport report = DiffFixtures(twoParts(), b);
  EXPECT_EQ(PropertiesOf(report), std::set<std::string>{"vertices: texture coordinates"})
      << ReportLines(report);
}

// Keys that repeat pair the n-th of A with the n-th of B; what is left over is unmatched.
TEST(ModelDiff, MatchByKeyPairsRepeatedKeysInOrder) {
  const std::vector<std::pair<std::string, int>> a = {{"x", 1}, {"y", 2}, {"x", 3}, {"x", 4}};
  const std::vector<std::pair<std::string, int>> b = {{"x", 10}, {"x", 30}, {"z", 5}};
  diff::Matched<std::string, int> m = diff::MatchByKey(a, b);
  EXPECT_EQ(m.both, (std::vector<std::pair<int, int>>{{1, 10}, {3, 30}}));
  EXPECT_EQ(m.onlyA, (std::vector<std::string>{"y", "x"}));
  EXPECT_EQ(m.onlyB, (std::vector<std::string>{"z"}));
}

// The worst case is the worst: of two moved bones of one animation frame the farther is named.
TEST(ModelDiff, AnimationLineNamesTheWorstBoneAndFrame) {
  DiffFixture b = MakeDiffFixture();
  (*M(b).animations[0].data.bones[0].positionStreams)[0] = StreamOf({1, 4, 8, 10, 13});
  (*M(b).animations[0].data.bones[1].positionStreams)[0] = StreamOf({7, 10, 13, 16, 22});
  const DiffReport report = DiffFixtures(MakeDiffFixture(), b);
  ASSERT_EQ(report.properties.size(), 1u) << ReportLines(report);
  EXPECT_EQ(PropertyLine(report.properties[0], false),
            "animation \"idle\": bone \"head\" frame 4 position off by 3 units (2 of 20)");
}

}  // namespace
}  // namespace kw::test
