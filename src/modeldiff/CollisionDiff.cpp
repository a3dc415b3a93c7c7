// The collision model: whether there is one, its solids (count, names, masses), the ragdoll
// constraints, the total mass, and each solid's hull bounding box and volume. The compiler
// rebuilds every hull from the points it is given (a convex hull, shrunk by the physics
// margin), so a solid whose volume changed by less than the rebuild share, and whose box moved
// by no more than that share of its size, is recomputed rather than different. Its hull builder
// also drops points near the hull of the others by a margin that does not shrink with the hull,
// so a small hull can go flat: of a 7-point hull of 0.13 cubic units the real studiomdl kept 3
// points (no volume) whatever the triangle order, with or without $concave, of the same hull
// 1.5 times as large 5, twice as large all 7. A flat hull made of the original's own points,
// the original under one cubic unit, is recomputed.
#include <algorithm>
#include <array>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

struct SolidShape {
  Vector3 min{INFINITY, INFINITY, INFINITY}, max{-INFINITY, -INFINITY, -INFINITY};
  double volume = 0;
  bool empty() const { return min.x > max.x; }
};

SolidShape ShapeOf(const CollisionSolid& solid) {
  SolidShape s;
  for (const CollisionHull& h : solid.hulls) {
    for (const Vector3& p : h.points)
      for (int k = 0; k < 3; ++k) {
        s.min[k] = std::min(s.min[k], p[k]);
        s.max[k] = std::max(s.max[k], p[k]);
      }
    double v = 0;
    for (const auto& t : h.triangles) {
      if (t[0] < 0 || t[1] < 0 || t[2] < 0) continue;
      const size_t i = static_cast<size_t>(t[0]), j = static_cast<size_t>(t[1]),
                   k = static_cast<size_t>(t[2]);
      if (i >= h.points.size() || j >= h.points.size() || k >= h.points.size()) continue;
      const Vector3 &a = h.points[i], &b = h.points[j], &c = h.points[k];
      v += (double{a.x} * (double{b.y} * c.z - double{b.z} * c.y) -
            double{a.y} * (double{b.x} * c.z - double{b.z} * c.x) +
            double{a.z} * (double{b.x} * c.y - double{b.y} * c.x)) /
           6.0;
    }
    s.volume += std::fabs(v);
  }
  return s;
}

// A hull under this volume (cubic units) the compiler's hull builder may flatten.
constexpr double kFlattenedHullVolume = 1.0;

// Whether the compiler flattened a small hull: B has no volume and each of its points is one of
// A's.
bool Flattened(const CollisionSolid& a, const CollisionSolid& b, const SolidShape& x,
               const SolidShape& y, float tolerance) {
  if (y.volume > 1e-6 || x.volume <= 0 || x.volume >= kFlattenedHullVolume) return false;
  for (const CollisionHull& hb : b.hulls)
    for (const Vector3& p : hb.points) {
      bool found = false;
      for (const CollisionHull& ha : a.hulls)
        for (const Vector3& q : ha.points) found = found || Distance(p, q) <= tolerance;
      if (!found) return false;
    }
  return true;
}

std::string SolidName(const CollisionModel& c, size_t i) {
  const SolidProperties* p = c.SolidInfo(static_cast<int>(i));
  return p ? Lower(p->name) : std::string();
}

std::string SolidLabel(const CollisionModel& c, size_t i) {
  const std::string name = SolidName(c, i);
  std::string label = std::string("solid ").append(std::to_string(i + 1));
  if (!name.empty()) label.append(" ").append(Quoted(name));
  return label;
}

float TotalMass(const CollisionModel& c) {
  if (c.text.editParams.totalMass) return *c.text.editParams.totalMass;
  float sum = 0;
  for (const SolidProperties& s : c.text.solids) sum += s.mass.value_or(0.0f);
  return sum;
}

std::string ConstraintText(const CollisionModel& c, const RagdollConstraint& r) {
  auto name = [&](int i) {
    return i >= 0 ? Quoted(SolidName(c, static_cast<size_t>(i))) : std::string("-");
  };
  std::string text = name(r.parent) + " to " + name(r.child);
  const char* axes[] = {"x", "y", "z"};
  for (size_t k = 0; k < 3; ++k)
    if (r.axes[k].present)
      text += std::string(" ") + axes[k] + " " + Num(std::round(r.axes[k].min * 10) / 10) + " " +
              Num(std::round(r.axes[k].max * 10) / 10) + " " +
              Num(std::round(r.axes[k].friction * 100) / 100);
  return text;
}

void DiffSolids(const DiffPair& pair, const CollisionModel& a, const CollisionModel& b,
                DiffReport& report) {
  PropertyCheck solids("collision model: solids"), masses("collision model: masses"),
      shapes("collision model: hulls"),
      rebuilt("collision model: hulls rebuilt", DiffKind::Recomputed),
      flattened("collision model: small hulls flattened", DiffKind::Recomputed),
      constraints("collision model: constraints");
  solids.Items(static_cast<int64_t>(a.solids.size()));
  if (a.solids.size() != b.solids.size())
    solids.Differs(std::to_string(b.solids.size()) + " solids, not " +
                   std::to_string(a.solids.size()));
  masses.Item();
  const float ma = TotalMass(a), mb = TotalMass(b);
  if (!ValueNear(ma, mb, 0.01))
    masses.Off(std::fabs(ma - mb), "total mass " + Num(mb) + ", not " + Num(ma));
  for (size_t i = 0; i < std::min(a.solids.size(), b.solids.size()); ++i) {
    const std::string label = SolidLabel(a, i);
    if (SolidName(a, i) != SolidName(b, i))
      solids.Differs(std::string("solid ").append(std::to_string(i + 1)) + " is named " +
                     Quoted(SolidName(b, i)) + ", not " + Quoted(SolidName(a, i)));
    const SolidProperties *pa = a.SolidInfo(static_cast<int>(i)),
                          *pb = b.SolidInfo(static_cast<int>(i));
    const float sa = pa ? pa->mass.value_or(0) : 0, sb = pb ? pb->mass.value_or(0) : 0;
    masses.Item();
    if (!ValueNear(sa, sb, 0.01))
      masses.Off(std::fabs(sa - sb), label + " mass " + Num(sb) + ", not " + Num(sa));
    const SolidShape x = ShapeOf(a.solids[i]), y = ShapeOf(b.solids[i]);
    shapes.Item();
    if (x.empty() || y.empty()) {
      if (x.empty() != y.empty()) shapes.Differs(label + " has no hull on one side");
      continue;
    }
    const float box = std::max(Distance(x.min, y.min), Distance(x.max, y.max));
    const double share = x.volume > 0 ? std::fabs(y.volume - x.volume) / x.volume : 0.0;
    const float size = Distance(x.min, x.max);
    if (box <= pair.options.position && share <= 0.001) continue;
    const std::string text = label + " box off by " + Num(box) + " units, volume " + Num(y.volume) +
                             ", not " + Num(x.volume) + " (" + Num(share * 100) + " %)";
    if (share <= pair.options.hullVolumeShare && box <= pair.options.hullVolumeShare * size)
      rebuilt.Off(share, text);
    else if (Flattened(a.solids[i], b.solids[i], x, y, pair.options.position))
      flattened.Off(share, text);
    else
      shapes.Off(box, text);
  }
  constraints.Items(static_cast<int64_t>(a.text.constraints.size()));
  if (a.text.constraints.size() != b.text.constraints.size())
    constraints.Differs(std::to_string(b.text.constraints.size()) + " constraints, not " +
                        std::to_string(a.text.constraints.size()));
  for (size_t i = 0; i < std::min(a.text.constraints.size(), b.text.constraints.size()); ++i) {
    const std::string x = ConstraintText(a, a.text.constraints[i]);
    const std::string y = ConstraintText(b, b.text.constraints[i]);
    if (x != y) constraints.Differs("constraint " + std::to_string(i + 1) + " " + y + ", not " + x);
  }
  for (const PropertyCheck* c : {&solids, &masses, &shapes, &rebuilt, &flattened, &constraints})
    c->Into(report);
}

}  // namespace

void DiffCollision(const DiffPair& pair, DiffReport& report) {
  PropertyCheck presence("collision model");
  const CollisionModel *a = pair.a.collision, *b = pair.b.collision;
  if (!pair.a.collisionProblem.empty())
    presence.Differs("A's cannot be read: " + pair.a.collisionProblem);
  if (!pair.b.collisionProblem.empty())
    presence.Differs("B's cannot be read: " + pair.b.collisionProblem);
  if (a && !b && pair.b.collisionProblem.empty()) presence.Differs("B has none");
  if (b && !a && pair.a.collisionProblem.empty()) presence.Differs("only B has one");
  presence.Into(report);
  if (!a || !b) return;
  report.Compared("collision solids", static_cast<int64_t>(a->solids.size()));
  DiffSolids(pair, *a, *b, report);
}

}  // namespace kw::diff
