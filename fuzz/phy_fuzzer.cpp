// Fuzz target: the collision file reader (LoadCollisionModel) on arbitrary bytes, and for a file
// it accepts, the collision SMD and QC block written from it. Besides crashes it checks that the
// QC block's braces pair up and hold no stray control character (a name from the file must not
// break a QC line), that the SMD holds one triangle per hull triangle, and that the blocks given
// back under $collisiontext read again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "decompiler/phy/CollisionQc.h"
#include "decompiler/phy/CollisionSmd.h"
#include "decompiler/phy/KeyValueText.h"
#include "decompiler/phy/PhyReader.h"
#include "support/modelwriter/PhyWriter.h"

namespace {

using kw::fuzz::Require;

// Braces outside quoted names and comments, as the model compiler reads them.
bool BracesPairUp(std::string_view text) {
  int depth = 0;
  bool quoted = false, comment = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (comment) {
      comment = c != '\n';
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      comment = true;
    } else if (!quoted && c == '{') {
      ++depth;
    } else if (!quoted && c == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0 && !quoted;
}

bool PlainText(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') return false;
  return true;
}

size_t Count(std::string_view text, std::string_view piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

int WriteSeeds(const std::string& folder) {
  using namespace kw::test;
  PhyDescription ragdoll;
  ragdoll.solids = {
      PhySolid{.hulls = {BoxHull({-2, -2, -2}, {2, 2, 2}, 1)}},
      PhySolid{.hulls = {BoxHull({0, -1, -1}, {6, 1, 1}, 2)}, .withSolidHeader = false}};
  ragdoll.text =
      "solid {\n\"index\" \"0\"\n\"name\" \"pelvis\"\n\"mass\" \"10\"\n}\n"
      "solid {\n\"index\" \"1\"\n\"name\" \"spine\"\n\"massbias\" \"2\"\n}\n"
      "ragdollconstraint {\n\"parent\" \"0\"\n\"child\" \"1\"\n\"xmin\" \"-10\"\n\"xmax\" \"20\"\n"
      "\"xfriction\" \"0.1\"\n}\ncollisionrules {\n\"collisionpair\" \"0,1\"\n}\n"
      "editparams {\n\"rootname\" \"pelvis\"\n\"totalmass\" \"30\"\n\"concave\" \"1\"\n}\n"
      "break {\n\"model\" \"gibs/a\"\n}\n";
  PhyDescription prop;
  prop.solids = {PhySolid{.hulls = {BoxHull({0, 0, 0}, {4, 2, 3}), BoxHull({10, 0, 0}, {14, 2, 3}),
                                    BoxHull({20, 0, 0}, {24, 2, 3})}}};
  prop.text = "solid {\n\"index\" \"0\"\n\"name\" \"physics\"\n\"mass\" \"5\"\n}\n";
  int count = 0;
  for (const PhyDescription* d : {&ragdoll, &prop}) {
    std::vector<uint8_t> image = BuildPhyImage(*d);
    kw::fuzz::WriteSeed(
        folder, "written" + std::to_string(count++),
        std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  }
  return count;
}

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kw::Result<kw::CollisionModel> model = kw::LoadCollisionModel({data, size});
  if (!model) {
    Require(!model.error().empty(), "a refused collision file says why");
    return 0;
  }
  const std::vector<kw::CollisionBone> bones = {
      kw::CollisionBone{"pelvis", -1, {1, 2, 3}, {0, 0, 1.5f}},
      kw::CollisionBone{"spine", 0, {0, 0, 10}, {0.5f, 0, 0}}};
  const kw::CollisionSmd smd = kw::BuildCollisionSmd(*model, bones);
  size_t triangles = 0;
  for (const kw::CollisionSolid& s : model->solids)
    for (const kw::CollisionHull& h : s.hulls) triangles += h.triangles.size();
  Require(Count(smd.text, "\nphy\n") == triangles, "one SMD triangle per hull triangle");
  const std::string qc = kw::CollisionQcBlock(*model, kw::CollisionQcOptions{});
  Require(BracesPairUp(qc), "the QC block's braces pair up");
  Require(PlainText(qc), "the QC block holds no control character");
  Require(bool(kw::ParseKeyValueText(kw::FormatKeyValueNodes(model->text.otherBlocks))),
          "the copied blocks read again");
  return 0;
}
