#include "decompiler/job/RoundTripCompare.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "decompiler/job/RoundTripSupport.h"

namespace kw::test {
namespace {

using namespace roundtrip;

// Gives the parent by name, so that two models with differently ordered bones can be compared. A
// root bone gives "-", and so does a bone whose record cannot be read.
std::string ParentName(const LoadedModel& m, int bone) {
  Result<Rec<BoneRecord>> b = m.Bone(bone);
  return b && (*b)->parent >= 0 ? std::string(m.BoneName((*b)->parent)) : std::string("-");
}

// Looks up the bones of the original by name. A bone found only in the rebuilt model gets no
// message of its own and shows only through the bone counts.
std::string Bones(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  std::map<std::string, int> rebuilt = BoneIndex(b);
  for (int i = 0; i < a.Header().boneCount; ++i) {
    std::string name(a.BoneName(i));
    auto found = rebuilt.find(name);
    if (found == rebuilt.end())
      d.Add("no bone " + name);
    else if (ParentName(a, i) != ParentName(b, found->second))
      d.Add(name + " parent " + ParentName(b, found->second) + " for " + ParentName(a, i));
  }
  if (a.Header().boneCount != b.Header().boneCount)
    d.Add(std::to_string(b.Header().boneCount) + " bones for " +
          std::to_string(a.Header().boneCount));
  return d.Text();
}

// Matches parts by position. With 3 parts against 2 it reports "2 body parts for 3" and still
// compares parts 0 and 1; the min in the loop keeps both lists in range.
std::string BodyParts(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto pa = All(a.BodyParts()), pb = All(b.BodyParts());
  if (pa.size() != pb.size())
    d.Add(std::to_string(pb.size()) + " body parts for " + std::to_string(pa.size()));
  for (size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
    if (a.BodyPartName(pa[i]) != b.BodyPartName(pb[i]))
      d.Add("part " + std::to_string(i) + " named " + std::string(b.BodyPartName(pb[i])));
    if (pa[i]->modelCount != pb[i]->modelCount)
      d.Add(std::string(a.BodyPartName(pa[i])) + ": " + std::to_string(pb[i]->modelCount) +
            " models for " + std::to_string(pa[i]->modelCount));
  }
  return d.Text();
}

// Triangles of every body part, model and level of detail, keyed "part/model/lod".
std::map<std::string, int64_t> Triangles(const LoadedModel& m) {
  std::map<std::string, int64_t> out;
  auto parts = All(m.StripBodyParts());
  for (size_t p = 0; p < parts.size(); ++p) {
    auto models = All(m.StripModels(parts[p]));
    for (size_t k = 0; k < models.size(); ++k) {
      auto lods = All(m.StripLods(models[k]));
      for (size_t l = 0; l < lods.size(); ++l) {
        // A strip of n indices holds n - 2 triangles, a list n / 3: 12 indices count as 10 or as
        // 4. The max with 0 keeps a strip of fewer than two indices from lowering the sum.
        // Triangles are counted from the indices alone, so degenerate ones count too.
        int64_t n = 0;
        for (auto& mesh : All(m.StripMeshes(lods[l])))
          for (auto& group : All(m.StripGroups(mesh)))
            for (auto& strip : All(m.Strips(group)))
              n += (strip->flags & kStripIsTriangleStrip) ? std::max(strip->indexCount - 2, 0)
                                                          : strip->indexCount / 3;
        out[std::to_string(p) + "/" + std::to_string(k) + "/" + std::to_string(l)] = n;
      }
    }
  }
  return out;
}

// Checks the keys both ways: a level of detail that was lost reads "no 0/0/1", one that was added
// "extra 0/0/1". Keys found on both sides are compared by their counts.
std::string TriangleCounts(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto ta = Triangles(a), tb = Triangles(b);
  for (auto& [key, n] : ta) {
    auto found = tb.find(key);
    if (found == tb.end())
      d.Add("no " + key);
    else if (found->second != n)
      d.Add(key + ": " + std::to_string(found->second) + " for " + std::to_string(n));
  }
  for (auto& [key, n] : tb)
    if (!ta.count(key)) d.Add("extra " + key);
  return d.Text();
}

// Compares sets of lower-case names, so the order, the case and repeated entries of the texture
// table make no difference.
std::string Materials(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto names = [](const LoadedModel& m) {
    std::set<std::string> s;
    for (int i = 0; i < m.Header().textureCount; ++i) s.insert(Lower(m.TextureName(i)));
    return s;
  };
  std::set<std::string> na = names(a), nb = names(b);
  for (const std::string& n : na)
    if (!nb.count(n)) d.Add("no material " + n);
  for (const std::string& n : nb)
    if (!na.count(n)) d.Add("extra material " + n);
  // The skin table as (family, material of family 0, material of the family) triples.
  auto skins = [](const LoadedModel& m) {
    std::set<std::string> s;
    for (int f = 0; f < m.Header().skinFamilyCount; ++f)
      for (int r = 0; r < m.Header().skinReferenceCount; ++r) {
        // The material of family 0 names the slot, which keeps the triple independent of how the
        // references are numbered. If family 1 puts "body_red" in place of "body", the entry is
        // "1:body>body_red"; family 0 maps each name to itself. References that cannot be read are
        // left out.
        Result<int16_t> t0 = m.SkinTexture(0, r), tf = m.SkinTexture(f, r);
        if (t0 && tf)
          s.insert(std::to_string(f) + ":" + Lower(m.TextureName(*t0)) + ">" +
                   Lower(m.TextureName(*tf)));
      }
    return s;
  };
  if (a.Header().skinFamilyCount != b.Header().skinFamilyCount)
    d.Add(std::to_string(b.Header().skinFamilyCount) + " skin families for " +
          std::to_string(a.Header().skinFamilyCount));
  std::set<std::string> sa = skins(a), sb = skins(b);
  for (const std::string& s : sa)
    if (!sb.count(s)) d.Add("skin " + s + " lost");
  return d.Text();
}

// Names the animation in one cell of the blend grid. A failed first lookup hands its error on, so
// the one test at the end covers both steps and gives "?" for either failure.
std::string AnimName(const LoadedModel& m, const Rec<SequenceRecord>& s, int x, int y) {
  Result<int> i = m.SequenceAnimation(s, x, y);
  Result<Rec<AnimationRecord>> anim = i ? m.Animation(*i) : Fail(i.error());
  return anim ? std::string(m.AnimationName(*anim)) : std::string("?");
}

// Takes the animation of cell 0,0 to stand for the length of the whole sequence. If it cannot be
// read the result is -1, which callers must expect.
int FrameCount(const LoadedModel& m, const Rec<SequenceRecord>& s) {
  Result<int> i = m.SequenceAnimation(s, 0, 0);
  Result<Rec<AnimationRecord>> anim = i ? m.Animation(*i) : Fail(i.error());
  return anim ? (*anim)->frameCount : -1;
}

// Keyed by the label as written, case included. When two sequences share a label, the later one
// replaces the earlier.
std::map<std::string, Rec<SequenceRecord>> SequencesByLabel(const LoadedModel& m) {
  std::map<std::string, Rec<SequenceRecord>> out;
  for (auto& s : All(m.Sequences())) out[std::string(m.SequenceLabel(s))] = s;
  return out;
}

// Flags the QC states: looping, snap, delta, autoplay, post, realtime, hidden, override, world.
constexpr int32_t kStatedSequenceFlags =
    0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x100 | 0x400 | 0x800 | 0x4000;

// Looks up each sequence of the original by label. A missing one is reported once and its other
// checks are skipped, as there is no record to compare with.
std::string Sequences(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto sb = SequencesByLabel(b);
  for (auto& s : All(a.Sequences())) {
    std::string label(a.SequenceLabel(s));
    auto found = sb.find(label);
    if (found == sb.end()) {
      d.Add("no " + label);
      continue;
    }
    const SequenceRecord &x = *s, &y = *found->second;
    // Both sides are masked first, so a bit outside the mask is no difference: 0x21 against 0x1
    // compares as 0x1 against 0x1. The message shows the masked values too.
    if ((x.flags & kStatedSequenceFlags) != (y.flags & kStatedSequenceFlags))
      d.Add(label + " flags " + std::to_string(y.flags & kStatedSequenceFlags) + " for " +
            std::to_string(x.flags & kStatedSequenceFlags));
    if (a.NameOf(s, x.activityNameOffset) != b.NameOf(found->second, y.activityNameOffset) ||
        x.activityWeight != y.activityWeight)
      d.Add(label + " activity");
    if (FrameCount(a, s) != FrameCount(b, found->second))
      d.Add(label + " " + std::to_string(FrameCount(b, found->second)) + " frames for " +
            std::to_string(FrameCount(a, s)));
    if (!Near(x.fadeInTime, y.fadeInTime, 0.001f) || !Near(x.fadeOutTime, y.fadeOutTime, 0.001f))
      d.Add(label + " fades");
  }
  // The compiler needs a sequence: a model without any comes back with the idle we add.
  const bool addedIdle = a.Header().sequenceCount == 0 && b.Header().sequenceCount == 1 &&
                         SequencesByLabel(b).count("idle");
  // The counts also reveal sequences found only in the rebuilt model, which the loop over the
  // original cannot see.
  if (a.Header().sequenceCount != b.Header().sequenceCount && !addedIdle)
    d.Add(std::to_string(b.Header().sequenceCount) + " sequences for " +
          std::to_string(a.Header().sequenceCount));
  return d.Text();
}

// Gives "-" for a negative index, which marks an axis without a parameter, and for one past the
// end of the list. Names are compared because the parameters may be numbered differently in the
// two models.
std::string PoseName(const LoadedModel& m, int index) {
  auto params = All(m.PoseParameters());
  return index >= 0 && static_cast<size_t>(index) < params.size()
             ? std::string(m.NameOf(params[static_cast<size_t>(index)],
                                    params[static_cast<size_t>(index)]->nameOffset))
             : std::string("-");
}

// Compares the grid of animations behind each sequence and the pose parameters that drive it.
// Sequences missing from the rebuilt model are passed over here, because Sequences() already
// reports them.
std::string Blends(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto sb = SequencesByLabel(b);
  for (auto& s : All(a.Sequences())) {
    std::string label(a.SequenceLabel(s));
    auto found = sb.find(label);
    if (found == sb.end()) continue;
    const SequenceRecord &x = *s, &y = *found->second;
    if (x.groupSize0 != y.groupSize0 || x.groupSize1 != y.groupSize1) {
      d.Add(label + " " + std::to_string(y.groupSize0) + "x" + std::to_string(y.groupSize1) +
            " for " + std::to_string(x.groupSize0) + "x" + std::to_string(x.groupSize1));
      // Cells can be compared one to one only in grids of the same shape, so a different size ends
      // the checks for this sequence.
      continue;
    }
    if (PoseName(a, x.paramIndex0) != PoseName(b, y.paramIndex0) ||
        PoseName(a, x.paramIndex1) != PoseName(b, y.paramIndex1))
      d.Add(label + " blends over " + PoseName(b, y.paramIndex0) + "," +
            PoseName(b, y.paramIndex1));
    // The range means something only when the original blends over a parameter on this axis; with
    // a negative index the stored start and end are ignored.
    if (x.paramIndex0 >= 0 &&
        (!Near(x.paramStart0, y.paramStart0, 0.01f) || !Near(x.paramEnd0, y.paramEnd0, 0.01f)))
      d.Add(label + " range " + Fmt(y.paramStart0) + ".." + Fmt(y.paramEnd0) + " for " +
            Fmt(x.paramStart0) + ".." + Fmt(x.paramEnd0));
    if (x.paramIndex1 >= 0 &&
        (!Near(x.paramStart1, y.paramStart1, 0.01f) || !Near(x.paramEnd1, y.paramEnd1, 0.01f)))
      d.Add(label + " second range");
    for (int i = 0; i < x.groupSize0; ++i)
      for (int j = 0; j < x.groupSize1; ++j)
        if (Lower(AnimName(a, s, i, j)) != Lower(AnimName(b, found->second, i, j))) {
          d.Add(label + " cell " + std::to_string(i) + "," + std::to_string(j) + " " +
                AnimName(b, found->second, i, j) + " for " + AnimName(a, s, i, j));
          // Ends the outer loop as well, so a sequence reports only its first differing cell. In a
          // 3x3 grid i becomes 3 here, the break leaves the inner loop, and the outer test then
          // fails.
          i = x.groupSize0;
          break;
        }
  }
  return d.Text();
}

// Writes the events of a sequence as one text, in stored order, so that two lists can be compared
// as strings. Each entry holds the number, the name, the frame and the options.
std::string EventsOf(const LoadedModel& m, const Rec<SequenceRecord>& s) {
  std::string text;
  // An event stores its time as a fraction of the sequence. Multiplied by the last frame and
  // rounded, it gives a frame number that hides small float differences: cycle 0.5 of 31 frames is
  // frame 15. The max with 1 covers sequences of one frame and the -1 of an unreadable one.
  const int last = std::max(FrameCount(m, s) - 1, 1);
  for (auto& e : All(m.Events(s))) {
    // The options are a fixed array that may be filled to its end without a terminator, so strnlen
    // bounds the read.
    std::string options(e->options, strnlen(e->options, sizeof e->options));
    text += std::to_string(e->event) + "/" + std::string(m.NameOf(e, e->eventNameOffset)) + "@" +
            std::to_string(static_cast<int>(std::lround(e->cycle * static_cast<float>(last)))) +
            "\"" + options + "\" ";
  }
  return text;
}

std::string Events(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto sb = SequencesByLabel(b);
  for (auto& s : All(a.Sequences())) {
    std::string label(a.SequenceLabel(s));
    auto found = sb.find(label);
    if (found == sb.end()) continue;
    std::string ea = EventsOf(a, s), eb = EventsOf(b, found->second);
    if (ea != eb) d.Add(label + ": " + eb + "for " + ea);
  }
  return d.Text();
}

// Matches by name, so a changed order is no difference. The count at the end reveals parameters
// that only the rebuilt model has.
std::string PoseParameters(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto pa = All(a.PoseParameters()), pb = All(b.PoseParameters());
  std::map<std::string, Rec<PoseParameterRecord>> byName;
  for (auto& p : pb) byName[std::string(b.NameOf(p, p->nameOffset))] = p;
  for (auto& p : pa) {
    std::string name(a.NameOf(p, p->nameOffset));
    auto found = byName.find(name);
    if (found == byName.end()) {
      d.Add("no " + name);
      continue;
    }
    const PoseParameterRecord &x = *p, &y = *found->second;
    if (!Near(x.start, y.start, 0.01f) || !Near(x.end, y.end, 0.01f) ||
        !Near(x.loop, y.loop, 0.01f))
      d.Add(name + " " + Fmt(y.start) + ".." + Fmt(y.end) + " loop " + Fmt(y.loop) + " for " +
            Fmt(x.start) + ".." + Fmt(x.end) + " loop " + Fmt(x.loop));
  }
  if (pa.size() != pb.size())
    d.Add(std::to_string(pb.size()) + " for " + std::to_string(pa.size()));
  return d.Text();
}

std::string Attachments(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  // In order: a model may hold two attachments of one name.
  auto ta = All(a.Attachments()), tb = All(b.Attachments());
  if (ta.size() != tb.size())
    d.Add(std::to_string(tb.size()) + " for " + std::to_string(ta.size()));
  for (size_t i = 0; i < std::min(ta.size(), tb.size()); ++i) {
    std::string name(a.NameOf(ta[i], ta[i]->nameOffset));
    if (Lower(name) != Lower(b.NameOf(tb[i], tb[i]->nameOffset))) {
      d.Add("attachment " + std::to_string(i) + " named " +
            std::string(b.NameOf(tb[i], tb[i]->nameOffset)) + " for " + name);
      // With different names at one position these are different attachments, and comparing their
      // bone and placement would only repeat the difference.
      continue;
    }
    if (a.BoneName(ta[i]->bone) != b.BoneName(tb[i]->bone)) d.Add(name + " bone");
    // The fourth column holds the position and gets the wider tolerance of 0.05; the other three
    // hold the rotation, with 0.01. Setting r to 3 ends both loops, so an attachment is reported
    // once.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        if (!Near(ta[i]->matrix.m[r][c], tb[i]->matrix.m[r][c], c == 3 ? 0.05f : 0.01f)) {
          d.Add(name + " placement");
          r = 3;
          break;
        }
  }
  return d.Text();
}

// Matches sets and boxes by position. If the box counts of a set differ, its boxes are not
// compared, since one lost box would shift all those after it.
std::string Hitboxes(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto sa = All(a.HitboxSets()), sb = All(b.HitboxSets());
  if (sa.size() != sb.size())
    d.Add(std::to_string(sb.size()) + " sets for " + std::to_string(sa.size()));
  for (size_t i = 0; i < std::min(sa.size(), sb.size()); ++i) {
    auto ba = All(a.Hitboxes(sa[i])), bb = All(b.Hitboxes(sb[i]));
    if (ba.size() != bb.size()) {
      d.Add(std::to_string(bb.size()) + " boxes for " + std::to_string(ba.size()));
      continue;
    }
    for (size_t k = 0; k < ba.size(); ++k) {
      const HitboxRecord &x = *ba[k], &y = *bb[k];
      bool same = a.BoneName(x.bone) == b.BoneName(y.bone) && x.group == y.group;
      // The index steps from the address of x to y and z, so the vector must keep its three floats
      // next to each other in that order. Once `same` is false, the && skips the remaining
      // comparisons.
      for (int j = 0; j < 3; ++j)
        same = same && Near((&x.boundsMin.x)[j], (&y.boundsMin.x)[j], 0.01f) &&
               Near((&x.boundsMax.x)[j], (&y.boundsMax.x)[j], 0.01f);
      if (!same) d.Add("box " + std::to_string(k) + " on " + std::string(a.BoneName(x.bone)));
    }
  }
  return d.Text();
}

// Looks for the flex names and controllers of the original in sets built from the rebuilt model,
// so order plays no part. Of the rules only the number is compared.
std::string Flexes(const LoadedModel& a, const LoadedModel& b) {
  Differences d;
  auto descs = [](const LoadedModel& m) {
    std::set<std::string> s;
    for (int i = 0; i < m.Header().flexDescCount; ++i) s.insert(std::string(m.FlexDescName(i)));
    return s;
  };
  std::set<std::string> da = descs(a), db = descs(b);
  for (const std::string& n : da)
    if (!db.count(n)) d.Add("no flex " + n);
  auto controllers = [](const LoadedModel& m) {
    std::set<std::string> s;
    for (auto& c : All(m.FlexControllers()))
      s.insert(std::string(m.NameOf(c, c->typeOffset)) + " " +
               std::string(m.NameOf(c, c->nameOffset)) + " " + Fmt(c->min) + " " + Fmt(c->max));
    return s;
  };
  // Type, name, minimum and maximum form one string, so a controller whose range changed is
  // reported as missing, with the original values in the message.
  std::set<std::string> ca = controllers(a), cb = controllers(b);
  for (const std::string& c : ca)
    if (!cb.count(c)) d.Add("no controller " + c);
  if (a.Header().flexRuleCount != b.Header().flexRuleCount)
    d.Add(std::to_string(b.Header().flexRuleCount) + " rules for " +
          std::to_string(a.Header().flexRuleCount));
  return d.Text();
}

std::string Eyeballs(const LoadedModel& a, const LoadedModel& b) {
  auto eyes = [](const LoadedModel& m) {
    std::vector<std::string> out;
    for (auto& part : All(m.BodyParts()))
      for (auto& model : All(m.Models(part)))
        for (auto& e : All(m.Eyeballs(model))) {
          // Bone, radius and texture become one lower-case text per eyeball. The radius is rounded
          // to hundredths, so 0.501 and 0.499 both read "r50" and count as equal.
          std::ostringstream s;
          s << m.BoneName(e->bone) << " r" << std::lround(e->radius * 100) << " "
            << m.TextureName(e->texture);
          out.push_back(Lower(s.str()));
        }
    return out;
  };
  std::vector<std::string> ea = eyes(a), eb = eyes(b);
  Differences d;
  if (ea.size() != eb.size())
    d.Add(std::to_string(eb.size()) + " for " + std::to_string(ea.size()));
  for (size_t i = 0; i < std::min(ea.size(), eb.size()); ++i)
    if (ea[i] != eb[i]) d.Add(eb[i] + " for " + ea[i]);
  return d.Text();
}

}  // namespace

std::vector<RoundTripFinding> CompareRoundTrip(const LoadedModel& original,
                                               const LoadedModel& rebuilt) {
  const LoadedModel &a = original, &b = rebuilt;
  return {{"bones", Bones(a, b)},
          {"body parts", BodyParts(a, b)},
          {"triangles", TriangleCounts(a, b)},
          {"materials", Materials(a, b)},
          {"sequences", Sequences(a, b)},
          {"blends", Blends(a, b)},
          {"events", Events(a, b)},
          {"pose params", PoseParameters(a, b)},
          {"attachments", Attachments(a, b)},
          {"hit boxes", Hitboxes(a, b)},
          {"flexes", Flexes(a, b)},
          {"eyeballs", Eyeballs(a, b)},
          {"frames", AnimationFrames(a, b)},
          {"collision", CollisionSolids(a, b)},
          {"mass", CollisionMass(a, b)},
          {"procedural", ProceduralBones(a, b)},
          {"ik rules", IkRules(a, b)},
          {"ik locks", IkLocks(a, b)},
          {"boxes", HullBoxes(a, b)},
          {"flags", HeaderFlags(a, b)},
          {"motion", MotionExtraction(a, b)},
          {"layers", LayersAndKeyValues(a, b)}};
}

}  // namespace kw::test
