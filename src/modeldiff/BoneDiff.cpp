// Bones: matched by name; their parents, bind pose (position and rotation), flags, surface
// properties and contents.
#include <algorithm>
#include <cstdio>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

// What uses the bone (hit boxes, attachments, the vertices of each level of detail, bone
// merging): the compiler works these flags out from the model on every compile.
constexpr int32_t kUsedByFlags = 0x0007ff00;

std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

std::vector<std::pair<std::string, int>> BoneList(const LoadedModel& m) {
  std::vector<std::pair<std::string, int>> out;
  for (int i = 0; i < m.Header().boneCount; ++i) out.emplace_back(std::string(m.BoneName(i)), i);
  return out;
}

// The bone's surface property; none when its offset is 0.
std::string_view SurfaceOf(const LoadedModel& m, const Rec<BoneRecord>& bone) {
  return bone->surfacePropOffset == 0 ? std::string_view()
                                      : m.NameOf(bone, bone->surfacePropOffset);
}

std::string ParentName(const LoadedModel& m, const BoneRecord& bone) {
  return bone.parent < 0 ? std::string("(none)") : BoneLabel(m, bone.parent);
}

}  // namespace

void DiffBones(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  report.Compared("bones", a.Header().boneCount);
  Matched<std::string, int> m = MatchByKey(BoneList(a), BoneList(b));
  PropertyCheck names("bones"), parents("bones: parents"), pose("bones: bind pose positions"),
      turns("bones: bind pose rotations"), flags("bones: flags"),
      usedBy("bones: what uses them", DiffKind::Recomputed), surface("bones: surface properties");
  names.Items(static_cast<int64_t>(m.both.size() + m.onlyA.size()));
  CountUnmatched(m, names, "bone", [](const std::string& n) { return Quoted(n); });
  for (size_t i = 0; i < m.both.size(); ++i) {
    Result<Rec<BoneRecord>> x = a.Bone(m.both[i].first), y = b.Bone(m.both[i].second);
    if (!x || !y) continue;
    const BoneRecord &p = **x, &q = **y;
    const std::string name = Quoted(m.bothKeys[i]);
    parents.Item();
    if (ParentName(a, p) != ParentName(b, q))
      parents.Differs("bone " + name + " has parent " + ParentName(b, q) + ", not " +
                      ParentName(a, p));
    pose.Item();
    turns.Item();
    const float off = Distance(ToVec(p.position), ToVec(q.position));
    const float turn = AngleBetween(ToQuat(p.quaternion), ToQuat(q.quaternion));
    if (off > pair.options.position)
      pose.Off(off, "bone " + name + " position off by " + Num(off) + " units");
    if (turn > pair.options.degrees)
      turns.Off(turn, "bone " + name + " rotation off by " + Num(turn) + " degrees");
    flags.Item();
    usedBy.Item();
    if ((p.flags & ~kUsedByFlags) != (q.flags & ~kUsedByFlags))
      flags.Differs("bone " + name + " flags " + Hex(q.flags & ~kUsedByFlags) + ", not " +
                    Hex(p.flags & ~kUsedByFlags));
    if ((p.flags & kUsedByFlags) != (q.flags & kUsedByFlags))
      usedBy.Differs("bone " + name + " flags " + Hex(q.flags & kUsedByFlags) + ", not " +
                     Hex(p.flags & kUsedByFlags));
    surface.Item();
    if (Lower(SurfaceOf(a, *x)) != Lower(SurfaceOf(b, *y)) || p.contents != q.contents)
      surface.Differs("bone " + name + " surface " + Quoted(SurfaceOf(b, *y)) + " contents " +
                      Hex(q.contents) + ", not " + Quoted(SurfaceOf(a, *x)) + " contents " +
                      Hex(p.contents));
  }
  for (const PropertyCheck* c : {&names, &parents, &pose, &turns, &flags, &usedBy, &surface})
    c->Into(report);
}

}  // namespace kw::diff
