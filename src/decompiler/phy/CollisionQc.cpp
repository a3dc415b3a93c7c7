/*
 * Builds the collision block of a QC as one string, which every helper appends to in turn.
 * CollisionQcBlock picks the jointed or the prop form, writes the shared body values, then for a
 * jointed model the per-joint values, constraints and rules, and last the values it has no command
 * for, as comments. Constraints and collision pairs hold solid numbers, which are turned into
 * names through SolidName. The shared values and the joint overrides rest on the same reference
 * solid, so both must go on using ReferenceSolid.
 */
#include "decompiler/phy/CollisionQc.h"

#include <algorithm>
#include <optional>

#include "decompiler/SmdNumbers.h"
#include "decompiler/phy/KeyValueText.h"

namespace kw {
namespace {

constexpr const char* kAxisNames[] = {"x", "y", "z"};

void Line(std::string& out, std::string_view command) {
  out.append("\t").append(command).push_back('\n');
}

// A value of 0.5 for "$mass" gives a tab, then "$mass 0.500000"; a non-finite value comes out as
// zero, because AppendSpacedNumber filters it.
void NumberLine(std::string& out, std::string_view command, float value) {
  out.append("\t").append(command);
  AppendSpacedNumber(out, value);
  out.push_back('\n');
}

// The leading space belongs to the piece, so callers append it straight after a command or another
// quoted word.
void Quoted(std::string& out, std::string_view text) {
  out.append(" \"").append(text).push_back('"');
}

void JointNumberLine(std::string& out, std::string_view command, const std::string& bone,
                     float value) {
  out.append("\t").append(command);
  Quoted(out, bone);
  AppendSpacedNumber(out, value);
  out.push_back('\n');
}

// Values no QC command gives back are shown as comments, so that nothing is lost unseen.
void CommentLines(std::string& out, std::string_view where, const std::vector<KeyValue>& values) {
  for (const KeyValue& kv : values)
    out.append("\t// ")
        .append(where)
        .append(": \"")
        .append(kv.key)
        .append("\" \"")
        .append(kv.value)
        .append("\"\n");
}

// The solid whose values stand for the whole model: the one with "index" 0, else the first block
// in file order, else nullptr when the text has no solid blocks.
const SolidProperties* ReferenceSolid(const CollisionModel& model) {
  if (const SolidProperties* first = model.SolidInfo(0)) return first;
  return model.text.solids.empty() ? nullptr : &model.text.solids.front();
}

// An empty result covers both a solid without a block and a block without a name; callers skip the
// line in either case, since joint commands refer to solids by name.
std::string SolidName(const CollisionModel& model, int solid) {
  const SolidProperties* info = model.SolidInfo(solid);
  return info ? info->name : std::string();
}

// The edit parameters' total, else the sum of the solids' masses, else none.
std::optional<float> TotalMass(const CollisionModel& model) {
  // The test is for presence, not size, so a stated total of 0 still wins over the sum.
  if (model.text.editParams.totalMass) return model.text.editParams.totalMass;
  // Stays empty until some solid has a mass, so a text without masses gives no "$mass" line
  // instead of a zero one. Masses of 10, none and 5 give 15.
  std::optional<float> sum;
  for (const SolidProperties& s : model.text.solids)
    if (s.mass) sum = sum.value_or(0.0f) + *s.mass;
  return sum;
}

size_t MostHulls(const CollisionModel& model) {
  size_t most = 0;
  for (const CollisionSolid& s : model.solids) most = std::max(most, s.hulls.size());
  return most;
}

// The values every solid shares, then the concave pieces.
void AppendBodyValues(std::string& out, const CollisionModel& model) {
  if (std::optional<float> mass = TotalMass(model)) NumberLine(out, "$mass", *mass);
  // Whatever is written here becomes the baseline that AppendJointValues compares each solid with.
  if (const SolidProperties* ref = ReferenceSolid(model)) {
    if (ref->inertia) NumberLine(out, "$inertia", *ref->inertia);
    if (ref->damping) NumberLine(out, "$damping", *ref->damping);
    if (ref->rotDamping) NumberLine(out, "$rotdamping", *ref->rotDamping);
  }
  // Drag is not taken from the reference solid: the first block that holds one supplies the single
  // line.
  for (const SolidProperties& s : model.text.solids)
    if (s.drag) {
      NumberLine(out, "$drag", *s.drag);
      break;
    }
  const EditParams& edit = model.text.editParams;
  if (!edit.rootName.empty()) {
    out.append("\t$rootbone");
    Quoted(out, edit.rootName);
    out.push_back('\n');
  }
  if (edit.concave) {
    Line(out, "$concave");
    out.append("\t$maxconvexpieces ");
    // The limit is the hull count of the fullest solid, so that none of them needs more pieces
    // than it allows: solids of 3 and 7 hulls give 7.
    AppendInt(out, static_cast<int64_t>(MostHulls(model)));
    out.push_back('\n');
  }
  for (const auto& [a, b] : edit.jointMerges) {
    out.append("\t$jointmerge");
    Quoted(out, a);
    Quoted(out, b);
    out.push_back('\n');
  }
}

// A joint's own inertia, damping and mass bias where they differ from the shared values.
void AppendJointValues(std::string& out, const CollisionModel& model) {
  const SolidProperties* ref = ReferenceSolid(model);
  // An empty optional is unequal to a filled one, so a joint's value is also written when the
  // reference has none. With a reference damping of 0.1, a joint at 0.5 gets a line and a joint at
  // 0.1 does not.
  auto differs = [&](const std::optional<float>& mine, std::optional<float> SolidProperties::*f) {
    return mine && ref && (ref->*f) != mine;
  };
  for (const SolidProperties& s : model.text.solids) {
    if (s.name.empty()) continue;
    if (differs(s.inertia, &SolidProperties::inertia))
      JointNumberLine(out, "$jointinertia", s.name, *s.inertia);
    if (differs(s.damping, &SolidProperties::damping))
      JointNumberLine(out, "$jointdamping", s.name, *s.damping);
    if (differs(s.rotDamping, &SolidProperties::rotDamping))
      JointNumberLine(out, "$jointrotdamping", s.name, *s.rotDamping);
    // Mass bias has no shared line in the block, so it is written wherever it is present, without
    // a comparison.
    if (s.massBias) JointNumberLine(out, "$jointmassbias", s.name, *s.massBias);
  }
}

// An axis the file gives no limits for is left out: the compiler then stores none either.
void AppendConstraints(std::string& out, const CollisionModel& model) {
  // Each limited axis becomes one line naming the child solid; the parent's number is not written.
  for (const RagdollConstraint& c : model.text.constraints) {
    std::string child = SolidName(model, c.child);
    if (child.empty()) continue;
    for (size_t axis = 0; axis < 3; ++axis) {
      const AxisLimit& a = c.axes[axis];
      if (!a.present) continue;
      out.append("\t$jointconstrain");
      Quoted(out, child);
      out.append(" ").append(kAxisNames[axis]);
      // Undoes the compiler's scaling: a stored friction of 0.2 is written as 1.
      float friction = a.friction * kJointFrictionScale;
      // All three must be zero. An axis locked at 0 to 0 but with friction falls through to
      // "limit", which keeps the friction.
      if (a.min == 0.0f && a.max == 0.0f && a.friction == 0.0f) {
        out.append(" fixed\n");
      } else if (a.min == -360.0f && a.max == 360.0f && friction == 1.0f) {
        out.append(" free\n");
      } else {
        // For example, -30 to 45 with a stored friction of 0.4 gives "limit -30.000000 45.000000
        // 2.000000".
        out.append(" limit");
        AppendSpacedNumber(out, a.min);
        AppendSpacedNumber(out, a.max);
        AppendSpacedNumber(out, friction);
        out.push_back('\n');
      }
    }
    CommentLines(out, "ragdollconstraint of \"" + child + "\"", c.otherValues);
  }
}

void AppendRules(std::string& out, const CollisionModel& model) {
  const CollisionRules& rules = model.text.rules;
  if (rules.selfCollisionsOff) Line(out, "$noselfcollisions");
  // A pair is written only when both numbers lead to a named solid.
  for (const std::array<int, 2>& pair : rules.collisionPairs) {
    std::string a = SolidName(model, pair[0]), b = SolidName(model, pair[1]);
    if (a.empty() || b.empty()) continue;
    out.append("\t$jointcollide");
    Quoted(out, a);
    Quoted(out, b);
    out.push_back('\n');
  }
  CommentLines(out, "collisionrules", rules.otherValues);
}

void AppendJointSurfaceProps(std::string& out, const CollisionModel& model,
                             const std::string& modelSurfaceProp) {
  for (const SolidProperties& s : model.text.solids) {
    // The comparison is exact, letter case included. When the model's own surface property is
    // empty, every named solid that has one gets a line.
    if (s.name.empty() || s.surfaceProp.empty() || s.surfaceProp == modelSurfaceProp) continue;
    out.append("$jointsurfaceprop");
    Quoted(out, s.name);
    Quoted(out, s.surfaceProp);
    out.push_back('\n');
  }
}

}  // namespace

std::string CollisionQcBlock(const CollisionModel& model, const CollisionQcOptions& options) {
  std::string out;
  const bool jointed = model.IsJointed();
  // These lines carry no tab and must come before the opening line, as they stand outside the
  // braces.
  if (jointed) AppendJointSurfaceProps(out, model, options.modelSurfaceProp);
  out.append(jointed ? "$collisionjoints" : "$collisionmodel");
  Quoted(out, options.smdName);
  out.append(" {\n");
  AppendBodyValues(out, model);
  if (jointed) {
    AppendJointValues(out, model);
    AppendConstraints(out, model);
    AppendRules(out, model);
  }
  // Done for both forms, so a prop's unknown values are shown too.
  for (const SolidProperties& s : model.text.solids)
    CommentLines(out, "solid \"" + s.name + "\"", s.otherValues);
  CommentLines(out, "editparams", model.text.editParams.otherValues);
  out.append("}\n");
  // A block of its own after the closing brace, left out when there is nothing to copy.
  if (!model.text.otherBlocks.empty())
    out.append("$collisiontext {\n")
        .append(FormatKeyValueNodes(model.text.otherBlocks, 1))
        .append("}\n");
  return out;
}

}  // namespace kw
