// Triangles of every level of detail as position triples: each triangle of one side is matched
// with a triangle of the other whose centre lies near and whose corners, in the same turning
// order, lie within the position tolerance, with the same material. Vertex numbers play no
// part, so a renumbering is no difference. The compiler matches the vertices of the lower levels
// to full-detail ones again, so a difference there is recomputed, not different.
#include <array>

#include <algorithm>

#include "modeldiff/DiffSections.h"
#include "modeldiff/ModelParts.h"
#include "modeldiff/PointTree.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

struct Triangle {
  std::array<Vector3, 3> corners;
  int material = 0;  // into the side's lower-case material names
  Vector3 Centre() const {
    return {(corners[0].x + corners[1].x + corners[2].x) / 3,
            (corners[0].y + corners[1].y + corners[2].y) / 3,
            (corners[0].z + corners[1].z + corners[2].z) / 3};
  }
};

// The triangles of one strip group's strips (lists and strips alike).
void GroupTriangles(const LoadedModel& m, const Rec<StripGroupRecord>& group,
                    const VertexSpan& vertices, int material, std::vector<Triangle>& out) {
  auto strips = All(m.Strips(group));
  Result<RecordArray<StripVertex>> stripVertices = m.StripVertices(group);
  Result<RecordArray<uint16_t>> indices = m.StripIndices(group);
  if (!stripVertices || !indices) return;
  auto corner = [&](int64_t at, Vector3& p) {
    if (at < 0 || at >= indices->size()) return false;
    const uint16_t index = (*indices)[at].data;
    if (index >= stripVertices->size()) return false;
    std::optional<StudioVertex> v = vertices.Get((*stripVertices)[index]->meshVertex);
    if (!v) return false;
    p = ToVec(v->position);
    return true;
  };
  for (const Rec<StripRecord>& strip : strips) {
    const bool isStrip = (strip->flags & kStripIsTriangleStrip) != 0;
    const int64_t count = isStrip ? strip->indexCount - 2 : strip->indexCount / 3;
    for (int64_t t = 0; t < count; ++t) {
      const int64_t first = strip->indexOffset + (isStrip ? t : 3 * t);
      Triangle tri{{}, material};
      bool ok = corner(first, tri.corners[0]) && corner(first + 1, tri.corners[1]) &&
                corner(first + 2, tri.corners[2]);
      if (!ok) break;
      if (isStrip && t % 2 == 1) std::swap(tri.corners[1], tri.corners[2]);
      out.push_back(tri);
    }
  }
}

std::vector<Triangle> LodTriangles(const LoadedModel& m, const Rec<ModelRecord>& model,
                                   const Rec<StripLodRecord>& lod,
                                   std::vector<std::string>& materials) {
  std::vector<Triangle> out;
  auto meshes = All(m.Meshes(model));
  Result<RecordArray<StripMeshRecord>> stripMeshes = m.StripMeshes(lod);
  if (!stripMeshes) return out;
  for (size_t k = 0; k < meshes.size(); ++k) {
    Result<Rec<StripMeshRecord>> stripMesh = stripMeshes->At(static_cast<int64_t>(k));
    Result<VertexSpan> vertices = m.GetMeshVertexData(meshes[k]);
    if (!stripMesh || !vertices) continue;
    const std::string material = Lower(m.TextureName(meshes[k]->material));
    auto known = std::find(materials.begin(), materials.end(), material);
    const int index = static_cast<int>(known - materials.begin());
    if (known == materials.end()) materials.push_back(material);
    for (const Rec<StripGroupRecord>& group : All(m.StripGroups(*stripMesh)))
      GroupTriangles(m, group, *vertices, index, out);
  }
  return out;
}

// The worst corner distance of two triangles in the best of the three turns of b.
float CornerGap(const Triangle& a, const Triangle& b) {
  float best = INFINITY;
  for (int turn = 0; turn < 3; ++turn) {
    float worst = 0;
    for (int k = 0; k < 3; ++k)
      worst = std::max(worst, Distance(a.corners[static_cast<size_t>(k)],
                                       b.corners[static_cast<size_t>((k + turn) % 3)]));
    best = std::min(best, worst);
  }
  return best;
}

std::vector<Vector3> Centres(const std::vector<Triangle>& t) {
  std::vector<Vector3> out;
  out.reserve(t.size());
  for (const Triangle& x : t) out.push_back(x.Centre());
  return out;
}

struct Side {
  const std::vector<Triangle>& triangles;
  const std::vector<std::string>& materials;
};

// Each triangle of `from` against those of `to`; adds the worst unmatched one to the check.
void MatchTriangles(const Side& from, const Side& to, const PointTree& tree, float tolerance,
                    bool reverse, const std::string& label, PropertyCheck& check) {
  for (const Triangle& t : from.triangles) {
    check.Item();
    bool matched = false, shapeMatched = false;
    const std::string& material = from.materials[static_cast<size_t>(t.material)];
    tree.Within(t.Centre(), tolerance, [&](int64_t i, float) {
      const Triangle& u = to.triangles[static_cast<size_t>(i)];
      if (matched || CornerGap(t, u) > tolerance) return;
      shapeMatched = true;
      matched = to.materials[static_cast<size_t>(u.material)] == material;
    });
    if (matched) continue;
    if (shapeMatched) {
      check.Differs(label + ": the triangle at " + Point(t.Centre()) + " has another material " +
                    "than " + Quoted(material));
      continue;
    }
    PointTree::Nearest near = tree.NearestTo(t.Centre());
    const float gap =
        near.index < 0 ? INFINITY : CornerGap(t, to.triangles[static_cast<size_t>(near.index)]);
    check.Off(gap, label + (reverse ? ": an extra triangle at " : ": triangle at ") +
                       Point(t.Centre()) + (reverse ? ", " : " off by ") + Num(gap) +
                       (reverse ? " units from any other" : " units"));
  }
}

}  // namespace

void DiffTriangles(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  PropertyCheck unused("body parts");
  std::vector<PairedModel> models = PairModels(a, b, unused);
  PropertyCheck full("triangles"),
      lower("triangles of lower levels of detail", DiffKind::Recomputed),
      levels("levels of detail");
  int64_t compared = 0;
  for (const PairedModel& m : models) {
    auto partsA = All(a.StripBodyParts()), partsB = All(b.StripBodyParts());
    if (static_cast<size_t>(m.bodyPartA) >= partsA.size() ||
        static_cast<size_t>(m.bodyPartB) >= partsB.size())
      continue;
    auto smA = All(a.StripModels(partsA[static_cast<size_t>(m.bodyPartA)]));
    auto smB = All(b.StripModels(partsB[static_cast<size_t>(m.bodyPartB)]));
    if (static_cast<size_t>(m.modelA) >= smA.size() || static_cast<size_t>(m.modelB) >= smB.size())
      continue;
    auto lodsA = All(a.StripLods(smA[static_cast<size_t>(m.modelA)]));
    auto lodsB = All(b.StripLods(smB[static_cast<size_t>(m.modelB)]));
    levels.Item();
    if (lodsA.size() != lodsB.size())
      levels.Differs(m.label + " has " + std::to_string(lodsB.size()) + " levels of detail, not " +
                     std::to_string(lodsA.size()));
    for (size_t l = 0; l < std::min(lodsA.size(), lodsB.size()); ++l) {
      std::vector<std::string> materialsA, materialsB;
      const std::vector<Triangle> ta = LodTriangles(a, m.a, lodsA[l], materialsA);
      const std::vector<Triangle> tb = LodTriangles(b, m.b, lodsB[l], materialsB);
      if (l == 0) compared += static_cast<int64_t>(ta.size());
      PropertyCheck& check = l == 0 ? full : lower;
      const std::string label = m.label + " level " + std::to_string(l);
      const PointTree treeA(Centres(ta)), treeB(Centres(tb));
      MatchTriangles({ta, materialsA}, {tb, materialsB}, treeB, pair.options.position, false, label,
                     check);
      MatchTriangles({tb, materialsB}, {ta, materialsA}, treeA, pair.options.position, true, label,
                     check);
    }
  }
  report.Compared("triangles", compared);
  for (const PropertyCheck* c : {&levels, &full, &lower}) c->Into(report);
}

}  // namespace kw::diff
