// Damaged collision files: counts the file cannot back, offsets that leave a solid's surface, a
// tree that loops, and text that does not parse are each refused with a message naming what is
// wrong; no cut of the file is read past its end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "PhyFixtures.h"
#include "decompiler/phy/PhyReader.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

struct DamageCase {
  const char* what;
  std::function<void(std::vector<uint8_t>&, const PhyImageLayout&)> damage;
  const char* message;  // a part of the refusal
  // A surface of another form is one this program does not read; the rest is damage.
  ErrorKind kind = ErrorKind::Damaged;
};

// Offsets inside the records of the layout (see PhyFile.h).
constexpr int64_t kSolidCountField = 8;
constexpr int64_t kSolidHeaderSize = 28;

const DamageCase kDamage[] = {
    {"more solids than the file holds",
     [](auto& img, auto&) { Patch<int32_t>(img, kSolidCountField, 1000000); },
     "names 1000000 solids, more than"},
    {"a negative solid count", [](auto& img, auto&) { Patch<int32_t>(img, kSolidCountField, -1); },
     "names -1 solids"},
    {"a header size past the end", [](auto& img, auto&) { Patch<int32_t>(img, 0, 1 << 20); },
     "gives its own size"},
    {"a solid size past the end",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.solidSizeFields[1], 1 << 20); },
     "solid 1 of 1048576 bytes"},
    {"a negative solid size",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.solidSizeFields[0], -5); },
     "runs past the end of the file"},
    {"a surface larger than its solid",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.surfaces[0] - kSolidHeaderSize + 8, 99999); },
     "does not fit"},
    {"a surface stored as another model type",
     [](auto& img, auto& l) { Patch<int16_t>(img, l.surfaces[1] - kSolidHeaderSize + 6, 1); },
     "solid 1: it is stored as model type 1", ErrorKind::Refused},
    {"a surface without its mark",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.surfaces[0] + 44, 0); }, "IVPS"},
    {"a tree root past the surface",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.surfaces[0] + 32, 1 << 20); },
     "hull tree node at offset"},
    {"a tree root before the surface",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.surfaces[1] + 32, -60); },
     "lies outside its surface"},
    {"a hull outside the surface",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.treeNodes[0][0] + 4, 1 << 20); },
     "hull at offset"},
    {"more triangles than the surface holds",
     [](auto& img, auto& l) { Patch<int16_t>(img, l.ledges[0][0] + 12, 30000); },
     "hull triangles (30000 x 16 bytes)"},
    {"a negative triangle count",
     [](auto& img, auto& l) { Patch<int16_t>(img, l.ledges[1][0] + 12, -3); },
     "negative triangle count"},
    {"points outside the surface",
     [](auto& img, auto& l) { Patch<int32_t>(img, l.ledges[0][0], 1 << 20); }, "hull points"},
    {"a corner past the point array",
     [](auto& img, auto& l) { Patch<uint32_t>(img, l.ledges[1][0] + 16 + 4, 60000); },
     "hull points (60001 x 16 bytes)"},
    {"a constraint naming a solid the file lacks",
     [](auto& img, auto& l) {
       img.resize(static_cast<size_t>(l.textStart));
       std::string t = "ragdollconstraint {\n\"parent\" \"0\"\n\"child\" \"5\"\n}\n";
       img.insert(img.end(), t.begin(), t.end());
     },
     "\"child\" 5 names no solid (the file has 2)"},
    {"a collision pair naming a solid the file lacks",
     [](auto& img, auto& l) {
       img.resize(static_cast<size_t>(l.textStart));
       std::string t = "collisionrules {\n\"collisionpair\" \"0,9\"\n}\n";
       img.insert(img.end(), t.begin(), t.end());
     },
     "solid 9 names no solid"},
    {"a mass that is not a number",
     [](auto& img, auto& l) {
       img.resize(static_cast<size_t>(l.textStart));
       std::string t = "solid {\n\"index\" \"0\"\n\"mass\" \"heavy\"\n}\n";
       img.insert(img.end(), t.begin(), t.end());
     },
     "solid block 0: \"mass\" is not a number (\"heavy\")"},
    {"a block that is not closed",
     [](auto& img, auto& l) { img.resize(static_cast<size_t>(l.textStart) + 20); },
     "text section: a block opened at line 1 is not closed"},
};

TEST(DamagedPhy, EachDamageIsRefusedWithItsReason) {
  for (const DamageCase& c : kDamage) {
    PhyImageLayout layout;
    std::vector<uint8_t> image = BuildPhyImage(TwoSolidRagdoll(), &layout);
    ASSERT_TRUE(LoadCollisionModel(image)) << "undamaged, for " << c.what;
    c.damage(image, layout);
    Result<CollisionModel> m = LoadCollisionModel(image);
    ASSERT_FALSE(m) << c.what;
    EXPECT_THAT(m.error(), HasSubstr("collision file: ")) << c.what;
    EXPECT_THAT(m.error(), HasSubstr(c.message)) << c.what;
    EXPECT_EQ(m.kind(), c.kind) << c.what;
  }
}

// A node that leads back to the root: the walk stops when it has seen more nodes than the
// surface can hold, instead of going round for ever.
TEST(DamagedPhy, ATreeThatLoopsIsRefused) {
  PhyImageLayout layout;
  std::vector<uint8_t> image = BuildPhyImage(OneSolidProp(2), &layout);
  const std::vector<int64_t>& nodes = layout.treeNodes[0];
  ASSERT_EQ(nodes.size(), 3u);  // the root and its two leaves
  Patch<int32_t>(image, static_cast<size_t>(nodes[1]), static_cast<int32_t>(nodes[0] - nodes[1]));
  Result<CollisionModel> m = LoadCollisionModel(image);
  ASSERT_FALSE(m);
  EXPECT_THAT(m.error(), HasSubstr("more nodes than its surface can hold"));
}

// Every cut inside the solids is refused; a cut in the text may still leave whole blocks, but
// nothing past the cut is read (the sanitizer build watches the reads).
TEST(DamagedPhy, EveryTruncationOfTheSolidsIsRefused) {
  PhyImageLayout layout;
  std::vector<uint8_t> image = BuildPhyImage(TwoSolidRagdoll(), &layout);
  for (size_t length = 0; length < image.size(); ++length) {
    std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
    Result<CollisionModel> m = LoadCollisionModel(cut);
    if (static_cast<int64_t>(length) < layout.textStart) {
      EXPECT_FALSE(m) << "cut at " << length;
    } else if (m) {
      EXPECT_EQ(m->solids.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace kw::test
