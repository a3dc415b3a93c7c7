// Procedural bones: a "$jigglebone" block per jiggle bone with every value its rule holds, and
// the quaternion interpolation and aim-at-attachment rules as a rules file named by
// "$proceduralbones". Axis interpolation (no QC form) and aim-at-bone rules (which the compiler
// refuses) are named in the log.
#include "common/Format.h"
#include "decompiler/anim/AnimationSmd.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/qc/QcRigging.h"
#include "decompiler/qc/QcSections.h"

namespace kw::qc {
namespace {

double Degrees(float radians) {
  return Num(radians) * 57.29577951308232;
}

void AppendCommonJiggle(const JiggleBoneRecord& j, std::string& text) {
  text += StrPrintf("\t\tlength %f\n\t\ttip_mass %f\n", Num(j.length), Num(j.tipMass));
  if (j.flags & kJiggleAngleConstraint)
    text += StrPrintf("\t\tangle_constraint %f\n", Degrees(j.angleLimit));
  if (j.flags & kJiggleYawConstraint)
    text += StrPrintf("\t\tyaw_constraint %f %f\n", Degrees(j.minYaw), Degrees(j.maxYaw));
  text +=
      StrPrintf("\t\tyaw_friction %f\n\t\tyaw_bounce %f\n", Num(j.yawFriction), Num(j.yawBounce));
  if (j.flags & kJigglePitchConstraint)
    text += StrPrintf("\t\tpitch_constraint %f %f\n", Degrees(j.minPitch), Degrees(j.maxPitch));
  text += StrPrintf("\t\tpitch_friction %f\n\t\tpitch_bounce %f\n", Num(j.pitchFriction),
                    Num(j.pitchBounce));
}

std::string JiggleBlock(std::string_view bone, const JiggleBoneRecord& j) {
  std::string text = "$jigglebone \"" + std::string(bone) + "\"\n{\n";
  if (j.flags & kJiggleFlexible) {
    text += "\tis_flexible\n\t{\n";
    text += StrPrintf(
        "\t\tyaw_stiffness %f\n\t\tyaw_damping %f\n\t\tpitch_stiffness %f\n\t\tpitch_damping %f\n"
        "\t\talong_stiffness %f\n\t\talong_damping %f\n",
        Num(j.yawStiffness), Num(j.yawDamping), Num(j.pitchStiffness), Num(j.pitchDamping),
        Num(j.alongStiffness), Num(j.alongDamping));
    // A flexible bone keeps its length unless told otherwise.
    if (!(j.flags & kJiggleLengthConstraint)) text += "\t\tallow_length_flex\n";
    AppendCommonJiggle(j, text);
    text += "\t}\n";
  } else if (j.flags & kJiggleRigid) {
    text += "\tis_rigid\n\t{\n";
    AppendCommonJiggle(j, text);
    text += "\t}\n";
  }
  if (j.flags & kJiggleBaseSpring) {
    text += "\thas_base_spring\n\t{\n";
    text += StrPrintf(
        "\t\tstiffness %f\n\t\tdamping %f\n\t\tleft_constraint %f %f\n\t\tleft_friction %f\n"
        "\t\tup_constraint %f %f\n\t\tup_friction %f\n\t\tforward_constraint %f %f\n"
        "\t\tforward_friction %f\n\t\tbase_mass %f\n",
        Num(j.baseStiffness), Num(j.baseDamping), Num(j.baseMinLeft), Num(j.baseMaxLeft),
        Num(j.baseLeftFriction), Num(j.baseMinUp), Num(j.baseMaxUp), Num(j.baseUpFriction),
        Num(j.baseMinForward), Num(j.baseMaxForward), Num(j.baseForwardFriction), Num(j.baseMass));
    text += "\t}\n";
  }
  text += "}\n";
  return text;
}

// A bone as the rules file names it. The compiler finds a bone of the rules file by its name
// after the first '.' ("ValveBiped.Bip01_L_Knee" is "Bip01_L_Knee" there): the full name of such
// a bone is never found, and the rule is dropped.
std::string RuleName(std::string_view name) {
  const size_t dot = name.find('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::string RuleBone(const LoadedModel& model, int64_t bone) {
  return RuleName(model.BoneName(bone));
}

std::string ParentName(const LoadedModel& model, int64_t bone) {
  Result<Rec<BoneRecord>> b = model.Bone(bone);
  return b && (*b)->parent >= 0 ? RuleBone(model, (*b)->parent) : std::string();
}

std::string Vec(const Vec3f& v) {
  return StrPrintf("%f %f %f", Num(v.x), Num(v.y), Num(v.z));
}

std::string EulerOf(const Quat4f& q) {
  const EulerRadians e = QuaternionToEulerRadians(Quaternion{q.x, q.y, q.z, q.w});
  return StrPrintf("%f %f %f", Degrees(e.x), Degrees(e.y), Degrees(e.z));
}

// "<helper>" and its "<basepos>" and "<trigger>" lines. A trigger's position is stored with
// the base position added; the base is written as zero and the trigger with the sum.
Result<std::string> QuatInterpRule(const LoadedModel& model, int64_t bone,
                                   const Rec<BoneRecord>& record) {
  Result<Rec<QuatInterpBoneRecord>> rule = model.QuatInterpBone(record);
  if (!rule) return rule.failure();
  Result<RecordArray<QuatInterpTriggerRecord>> triggers = model.QuatInterpTriggers(*rule);
  if (!triggers) return triggers.failure();
  const int64_t control = (*rule)->control;
  std::string text = "<helper> " + RuleBone(model, bone) + " " + ParentName(model, bone) + " " +
                     ParentName(model, control) + " " + RuleBone(model, control) +
                     "\n<basepos> 0 0 0\n";
  for (const Rec<QuatInterpTriggerRecord>& t : *triggers) {
    const double tolerance =
        t->inverseTolerance != 0.0f ? 57.29577951308232 / Num(t->inverseTolerance) : 0.0;
    text += StrPrintf("<trigger> %f %s %s %s\n", tolerance, EulerOf(t->trigger).c_str(),
                      EulerOf(t->rotation).c_str(), Vec(t->position).c_str());
  }
  return text;
}

// A word of the rules file: the compiler splits its lines at blanks.
bool IsRuleWord(std::string_view word) {
  return !word.empty() && word.find_first_of(" \t") == std::string_view::npos;
}

// "<aimconstraint>" with the bone, its parent and the attachment it aims at, then the aim and up
// vectors and the base position. The compiler looks the target up among the attachments only:
// a rule aimed at a bone has no form it reads.
Result<std::string> AimConstraintRule(const LoadedModel& model, int64_t bone,
                                      const Rec<BoneRecord>& record) {
  Result<Rec<AimAtBoneRecord>> rule = model.AimAtBone(record);
  if (!rule) return rule.failure();
  const AimAtBoneRecord& r = **rule;
  Result<RecordArray<AttachmentRecord>> attachments = model.Attachments();
  if (!attachments) return attachments.failure();
  Result<Rec<AttachmentRecord>> target = attachments->At(r.aim);
  if (!target)
    return Fail(target.kind(), "the aim-at rule names attachment " + std::to_string(r.aim) + ": " +
                                   target.error());
  Result<Rec<BoneRecord>> parent = model.Bone(r.parent);
  if (!parent)
    return Fail(parent.kind(), "the aim-at rule names parent bone " + std::to_string(r.parent) +
                                   ": " + parent.error());
  const std::string name = RuleBone(model, bone), parentName = RuleBone(model, r.parent);
  const std::string targetName(model.NameOf(*target, (*target)->nameOffset));
  if (!IsRuleWord(name) || !IsRuleWord(parentName) || !IsRuleWord(targetName))
    return std::string();  // the caller notes it
  return "<aimconstraint> " + name + " " + parentName + " " + targetName + "\n<aimvector> " +
         Vec(r.aimVector) + "\n<upvector> " + Vec(r.upVector) + "\n<basepos> " +
         Vec(r.basePosition) + "\n";
}

}  // namespace

void WriteProceduralBones(DecompileContext& context, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!bones) {
    context.ReportProblem(bones.error());
    return;
  }
  std::string jiggles, rules;
  for (int64_t i = 0; i < bones->size(); ++i) {
    const Rec<BoneRecord> bone = (*bones)[i];
    const std::string_view name = model.BoneName(i);
    Result<std::string> rule = std::string();
    switch (bone->procType) {
      case 0:
        continue;
      case kProcJiggle: {
        Result<Rec<JiggleBoneRecord>> j = model.JiggleBone(bone);
        if (j)
          jiggles += JiggleBlock(name, **j);
        else
          rule = j.failure();
        break;
      }
      case kProcQuatInterp:
        rule = QuatInterpRule(model, i, bone);
        break;
      case kProcAimAtAttachment:
        rule = AimConstraintRule(model, i, bone);
        if (rule && rule->empty()) {
          context.Note("bone \"" + std::string(name) +
                       "\": its aim-at rule names a bone or attachment with a blank, which the "
                       "rules file cannot hold; not written");
          continue;
        }
        break;
      case kProcAimAtBone:
        // studiomdl 2013 looks the target of "<aimconstraint>" up among the attachments only
        // and refuses the whole model over a bone: the rule is left out rather than the model.
        context.Note("bone \"" + std::string(name) +
                     "\": aim-at rules aimed at a bone are refused by the compiler; not written");
        continue;
      case kProcAxisInterp:
        context.Note("bone \"" + std::string(name) +
                     "\": axis interpolation rules have no QC form; not written");
        continue;
      default:
        context.ReportProblem("model file: bone \"" + std::string(name) +
                              "\" has the unknown procedural type " +
                              std::to_string(bone->procType));
        continue;
    }
    if (!rule)
      context.ReportProblem("bone \"" + std::string(name) + "\": " + rule.error());
    else
      rules += *rule;
  }
  qc.Write(jiggles);
  if (rules.empty()) return;
  const std::optional<std::string> written =
      WriteOutputFile(context, kProceduralBonesName, [&](TextWriter& file) {
        file.Write(rules);
        return Ok();
      });
  if (written) qc.Write("$proceduralbones \"" + *written + "\"\n");
}

}  // namespace kw::qc
