// Body parts and the full-detail vertices of each model (those its full-detail triangles use),
// compared as sets by nearest match: each vertex of one side is paired with the vertex of the other
// that lies within the position tolerance and agrees best in normal, texture coordinates and
// weights, so that a vertex the compiler merged, split or renumbered is no difference. Weights
// under the folding threshold that the compiler shares out among the vertex's other bones are
// recomputed, not different. The compiler also welds vertices of one place, texture coordinates
// and weights whose normals are within two degrees (seen with the real studiomdl: 2.0 degrees
// welded, 2.1 kept apart), so a normal within that of a vertex the other side still has beside
// it is recomputed. With the designed shift a texture v that came back + 1 (written as 0 - v,
// read by the compiler as 1 - v) is counted apart.
#include <algorithm>
#include <map>

#include "modeldiff/DiffSections.h"
#include "modeldiff/ModelParts.h"
#include "modeldiff/PointTree.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

struct Vertex {
  Vector3 position, normal;
  float u = 0, v = 0;
  std::vector<std::pair<std::string, float>> weights;  // by bone name, sorted
};

// The model's vertices that its full-detail triangles use: the vertex file also holds the
// vertices only lower levels of detail use, which the compiler matches to full-detail ones
// again (the triangles of those levels are compared as recomputed). All of them when the model
// has no strip data.
std::vector<bool> FullDetailVertices(const LoadedModel& m, const PairedModel& pm, bool sideA,
                                     const Rec<ModelRecord>& model) {
  std::vector<bool> used(static_cast<size_t>(std::max(model->vertexCount, 0)), false);
  auto parts = All(m.StripBodyParts());
  const int64_t part = sideA ? pm.bodyPartA : pm.bodyPartB, index = sideA ? pm.modelA : pm.modelB;
  if (static_cast<size_t>(part) >= parts.size()) return std::vector<bool>(used.size(), true);
  auto models = All(m.StripModels(parts[static_cast<size_t>(part)]));
  if (static_cast<size_t>(index) >= models.size()) return std::vector<bool>(used.size(), true);
  auto lods = All(m.StripLods(models[static_cast<size_t>(index)]));
  auto meshes = All(m.Meshes(model));
  if (lods.empty()) return std::vector<bool>(used.size(), true);
  Result<RecordArray<StripMeshRecord>> stripMeshes = m.StripMeshes(lods[0]);
  if (!stripMeshes) return std::vector<bool>(used.size(), true);
  for (size_t k = 0; k < meshes.size(); ++k) {
    Result<Rec<StripMeshRecord>> stripMesh = stripMeshes->At(static_cast<int64_t>(k));
    if (!stripMesh) continue;
    for (const auto& group : All(m.StripGroups(*stripMesh)))
      for (const auto& v : All(m.StripVertices(group))) {
        const int64_t i = int64_t{meshes[k]->vertexOffset} + v->meshVertex;
        if (i >= 0 && static_cast<size_t>(i) < used.size()) used[static_cast<size_t>(i)] = true;
      }
  }
  return used;
}

std::vector<Vertex> ModelVertices(const LoadedModel& m, const Rec<ModelRecord>& model,
                                  const std::vector<bool>& used) {
  std::vector<Vertex> out;
  Result<VertexSpan> span = m.GetModelVertexData(model);
  if (!span) return out;
  out.reserve(static_cast<size_t>(std::max(model->vertexCount, 0)));
  for (int64_t i = 0; i < model->vertexCount; ++i) {
    if (!used[static_cast<size_t>(i)]) continue;
    std::optional<StudioVertex> s = span->Get(i);
    if (!s) break;
    Vertex v{ToVec(s->position), ToVec(s->normal), s->texCoord[0], s->texCoord[1], {}};
    for (int k = 0; k < std::min<int>(s->boneCount, 3); ++k)
      if (s->weight[k] > 0)
        v.weights.emplace_back(std::string(m.BoneName(s->bone[k])), s->weight[k]);
    std::sort(v.weights.begin(), v.weights.end());
    out.push_back(std::move(v));
  }
  return out;
}

float NormalAngle(const Vector3& a, const Vector3& b) {
  const double la = std::sqrt(double{a.x} * a.x + double{a.y} * a.y + double{a.z} * a.z);
  const double lb = std::sqrt(double{b.x} * b.x + double{b.y} * b.y + double{b.z} * b.z);
  if (la <= 0 || lb <= 0) return la == lb ? 0.0f : 180.0f;
  const double c = (double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z) / (la * lb);
  return static_cast<float>(std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / 3.14159265358979);
}

// The largest difference of two weight lists, bone by bone.
float WeightGap(const std::vector<std::pair<std::string, float>>& a,
                const std::vector<std::pair<std::string, float>>& b) {
  std::map<std::string, float> sum;
  for (const auto& [bone, w] : a) sum[bone] += w;
  for (const auto& [bone, w] : b) sum[bone] -= w;
  float gap = 0;
  for (const auto& [bone, d] : sum) gap = std::max(gap, std::fabs(d));
  return gap;
}

// The weights without those under `threshold`, the rest scaled to the same total.
std::vector<std::pair<std::string, float>> Folded(
    const std::vector<std::pair<std::string, float>>& weights, float threshold) {
  std::vector<std::pair<std::string, float>> kept;
  float total = 0, keptTotal = 0;
  for (const auto& [bone, w] : weights) {
    total += w;
    if (w >= threshold) {
      kept.emplace_back(bone, w);
      keptTotal += w;
    }
  }
  if (keptTotal > 0)
    for (auto& entry : kept) entry.second *= total / keptTotal;
  return kept.empty() ? weights : kept;
}

std::string WeightText(const std::vector<std::pair<std::string, float>>& weights) {
  std::string text;
  for (const auto& [bone, w] : weights) {
    if (!text.empty()) text += ' ';
    text.append(Quoted(bone)).append(" ").append(Num(w));
  }
  return text.empty() ? "none" : text;
}

struct VertexChecks {
  PropertyCheck positions, normals, texCoords, weights, folded, welded, shiftedV;
};

// The angle under which the compiler welds the normals of vertices that agree in all else.
constexpr float kWeldedNormalDegrees = 2.0f;

// How far apart two texture coordinates lie; with the designed shift B's v is taken less 1 when
// that is nearer (shifted: set when it is).
float UvGap(const Vertex& v, const Vertex& w, bool designedShift, bool* shifted = nullptr) {
  const float du = std::fabs(v.u - w.u);
  const float plain = std::max(du, std::fabs(v.v - w.v));
  const float moved = designedShift ? std::max(du, std::fabs(v.v + 1.0f - w.v)) : plain;
  if (shifted) *shifted = moved < plain;
  return std::min(plain, moved);
}

// Whether x and y agree in all but their normals; across the two models (x of A, y of B) with the
// designed shift allowed where the diff allows it.
bool SameButNormal(const Vertex& x, const Vertex& y, const DiffOptions& o, bool acrossModels) {
  return UvGap(x, y, acrossModels && o.designedShift) <= o.texCoord &&
         WeightGap(x.weights, y.weights) <= o.weight;
}

// Whether the compiler welded v into a vertex of the other side: one in v's place, with v's
// texture coordinates and weights and a normal within the weld angle, whose normal another
// vertex of v's side (in v's place, alike in all else) has.
bool Welded(const Vertex& v, const std::vector<Vertex>& own, const PointTree& ownTree,
            const std::vector<Vertex>& other, const PointTree& otherTree, const DiffOptions& o) {
  bool welded = false;
  otherTree.Within(v.position, o.position, [&](int64_t i, float) {
    const Vertex& w = other[static_cast<size_t>(i)];
    if (welded || !SameButNormal(v, w, o, true) ||
        NormalAngle(v.normal, w.normal) > kWeldedNormalDegrees)
      return;
    ownTree.Within(v.position, o.position, [&](int64_t k, float) {
      const Vertex& u = own[static_cast<size_t>(k)];
      welded = welded || (&u != &v && SameButNormal(u, v, o, false) &&
                          NormalAngle(u.normal, w.normal) <= o.degrees);
    });
  });
  return welded;
}

// A's vertices against B's: each is matched with the B vertex nearby that agrees best.
void MatchVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b,
                   const PointTree& treeA, const PointTree& treeB, const DiffOptions& o,
                   bool reverse, const std::string& label, VertexChecks& c) {
  for (const Vertex& v : a) {
    c.positions.Item();
    const Vertex* best = nullptr;
    double bestScore = 0;
    treeB.Within(v.position, o.position, [&](int64_t i, float distance) {
      const Vertex& w = b[static_cast<size_t>(i)];
      const double score = distance / o.position + NormalAngle(v.normal, w.normal) / o.degrees +
                           UvGap(v, w, o.designedShift) / o.texCoord +
                           WeightGap(v.weights, w.weights) / o.weight;
      if (!best || score < bestScore) {
        best = &w;
        bestScore = score;
      }
    });
    if (!best) {
      PointTree::Nearest near = treeB.NearestTo(v.position);
      if (reverse)
        c.positions.Off(near.distance, label + ": an extra vertex at " + Point(v.position) + ", " +
                                           Num(near.distance) + " units from any other");
      else
        c.positions.Off(near.distance, label + ": vertex at " + Point(v.position) +
                                           " position off by " + Num(near.distance) + " units");
      continue;
    }
    if (reverse) continue;  // the attributes were compared from A's side
    // When no vertex nearby agrees in everything, each attribute is judged by the nearby vertex
    // that agrees best in it, so that one attribute off everywhere does not make the others
    // look off too.
    float turn = NormalAngle(v.normal, best->normal);
    float uv = UvGap(v, *best, o.designedShift);
    float gap = WeightGap(v.weights, best->weights);
    const Vertex *uvAt = best, *weightAt = best;
    if (turn > o.degrees || uv > o.texCoord || gap > o.weight)
      treeB.Within(v.position, o.position, [&](int64_t i, float) {
        const Vertex& w = b[static_cast<size_t>(i)];
        turn = std::min(turn, NormalAngle(v.normal, w.normal));
        const float u = UvGap(v, w, o.designedShift);
        if (u < uv) uv = u, uvAt = &w;
        const float g = WeightGap(v.weights, w.weights);
        if (g < gap) gap = g, weightAt = &w;
      });
    if (turn > o.degrees) {
      const std::string text =
          label + ": vertex at " + Point(v.position) + " normal off by " + Num(turn) + " degrees";
      if (Welded(v, a, treeA, b, treeB, o))
        c.welded.Off(turn, text);
      else
        c.normals.Off(turn, text);
    }
    bool shiftedV = false;
    UvGap(v, *uvAt, o.designedShift, &shiftedV);
    const std::string uvText = label + ": vertex at " + Point(v.position) + " uv (" + Num(uvAt->u) +
                               ", " + Num(uvAt->v) + "), not (" + Num(v.u) + ", " + Num(v.v) + ")";
    if (o.designedShift) c.shiftedV.Item();
    if (uv > o.texCoord)
      c.texCoords.Off(uv,
                      uvText + (shiftedV ? " (compared with v less 1, the designed shift)" : ""));
    else if (shiftedV)
      c.shiftedV.Off(1.0, uvText);
    if (gap <= o.weight) continue;
    const std::string text = label + ": vertex at " + Point(v.position) + " weights " +
                             WeightText(weightAt->weights) + ", not " + WeightText(v.weights);
    if (WeightGap(Folded(v.weights, o.foldedWeight), weightAt->weights) <= o.weight)
      c.folded.Off(gap, text);
    else
      c.weights.Off(gap, text);
  }
}

}  // namespace

void DiffBodyParts(const DiffPair& pair, DiffReport& report) {
  PropertyCheck parts("body parts");
  std::vector<PairedModel> models = PairModels(pair.a.model, pair.b.model, parts);
  parts.Into(report);
  VertexChecks c{
      PropertyCheck("vertices: positions"),
      PropertyCheck("vertices: normals"),
      PropertyCheck("vertices: texture coordinates"),
      PropertyCheck("vertices: weights"),
      PropertyCheck(
          "vertices: weights under " + Num(pair.options.foldedWeight) + " folded into the others",
          DiffKind::Recomputed),
      PropertyCheck("vertices: normals welded within " + Num(kWeldedNormalDegrees) + " degrees",
                    DiffKind::Recomputed),
      PropertyCheck("vertices: texture coordinates v + 1", DiffKind::DesignedShift)};
  int64_t compared = 0;
  for (const PairedModel& m : models) {
    const std::vector<Vertex> va =
        ModelVertices(pair.a.model, m.a, FullDetailVertices(pair.a.model, m, true, m.a));
    const std::vector<Vertex> vb =
        ModelVertices(pair.b.model, m.b, FullDetailVertices(pair.b.model, m, false, m.b));
    compared += static_cast<int64_t>(va.size());
    auto positions = [](const std::vector<Vertex>& v) {
      std::vector<Vector3> p;
      p.reserve(v.size());
      for (const Vertex& x : v) p.push_back(x.position);
      return p;
    };
    if (va.empty() != vb.empty()) {
      c.positions.Differs(m.label + " has " + std::to_string(vb.size()) + " vertices, not " +
                          std::to_string(va.size()));
      continue;
    }
    const PointTree treeA(positions(va)), treeB(positions(vb));
    MatchVertices(va, vb, treeA, treeB, pair.options, false, m.label, c);
    MatchVertices(vb, va, treeB, treeA, pair.options, true, m.label, c);
  }
  report.Compared("vertices", compared);
  for (const PropertyCheck* check :
       {&c.positions, &c.normals, &c.texCoords, &c.weights, &c.folded, &c.welded, &c.shiftedV})
    check->Into(report);
}

}  // namespace kw::diff
