// The QC sections that describe the model rather than its sequences.
#include <algorithm>

#include "common/Format.h"
#include "decompiler/job/OutputBudget.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/qc/QcKeyValues.h"
#include "decompiler/qc/QcSections.h"
#include "decompiler/qc/QcToken.h"

namespace kw::qc {
namespace {

// Reports a table that cannot be read; true when the table is usable.
template <class T>
bool Usable(DecompileContext& context, const Result<T>& table) {
  if (!table) context.ReportProblem(table.error());
  return table.ok();
}

Matrix3x4 ToMatrix(const Matrix3x4f& stored) {
  Matrix3x4 m;
  std::copy(&stored.m[0][0], &stored.m[0][0] + 12, &m.m[0][0]);
  return m;
}

void WritePosition(TextWriter& qc, const char* command, const Vec3f& v) {
  if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return;
  qc.Printf("%s %2.3f %2.3f %2.3f\n", command, Num(v.x), Num(v.y), Num(v.z));
}

}  // namespace

void WriteDefineBones(DecompileContext& context, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!Usable(context, bones)) return;
  // The compiler keeps only the bones that vertices use, unless they are defined: every bone is,
  // at its stored position and rotation. It reads the angles in degrees as (y, z, x) of the stored
  // radians; the fix-up that follows is none.
  constexpr double kDegrees = 57.29577951308232;
  std::string text;
  for (int64_t i = 0; i < bones->size(); ++i) {
    const Rec<BoneRecord> bone = (*bones)[i];
    const BoneRecord& b = *bone;
    text += StrPrintf("$definebone \"%s\" \"%s\" %f %f %f %f %f %f 0 0 0 0 0 0\n",
                      std::string(model.BoneName(i)).c_str(),
                      b.parent >= 0 ? std::string(model.BoneName(b.parent)).c_str() : "",
                      Num(b.position.x), Num(b.position.y), Num(b.position.z),
                      Num(b.rotation.y) * kDegrees, Num(b.rotation.z) * kDegrees,
                      Num(b.rotation.x) * kDegrees);
  }
  qc.Write(text);
}

void WritePoseParameters(DecompileContext& context, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<PoseParameterRecord>> params = model.PoseParameters();
  if (!Usable(context, params)) return;
  for (const Rec<PoseParameterRecord>& p : *params) {
    std::string line =
        StrPrintf("$poseparameter %s %2.2f %2.2f", Word(model.NameOf(p, p->nameOffset)).c_str(),
                  Num(p->start), Num(p->end));
    // Without the keyword the compiler takes no wrap: a full turn would stop at its ends.
    line += p->loop != 0.0f ? StrPrintf(" loop %2.2f\n", Num(p->loop)) : std::string("\n");
    qc.Write(line);
  }
}

void WriteMaterialDirectories(DecompileContext& context, TextWriter& qc) {
  Result<RecordArray<int32_t>> dirs = context.model.CdTextures();
  if (!Usable(context, dirs)) return;
  for (int64_t i = 0; i < dirs->size(); ++i)
    qc.Write("$cdmaterials \"" + std::string(context.model.CdTextureName(i)) + "\"\n");
}

void WriteHitboxes(DecompileContext& context, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<HitboxSetRecord>> sets = model.HitboxSets();
  if (!Usable(context, sets)) return;
  // Each set lies inside the file, but all may name the same hit boxes: the lines they claim
  // together have to fit the job's output budget.
  constexpr int64_t kLeastSetLine = 13, kLeastBoxLine = 50;
  int64_t boxes = 0;
  for (const Rec<HitboxSetRecord>& set : *sets) boxes += std::max<int32_t>(set->hitboxCount, 0);
  if (Status fits = FitsOutputBudget(context, sets->size() * kLeastSetLine + boxes * kLeastBoxLine);
      !fits) {
    context.ReportProblem("the " + std::to_string(sets->size()) + " hit box sets claim " +
                          std::to_string(boxes) + " hit boxes, " + fits.error() +
                          "; they are not written");
    return;
  }
  for (const Rec<HitboxSetRecord>& set : *sets) {
    qc.Write("$hboxset \"" + std::string(model.NameOf(set, set->nameOffset)) + "\"\n");
    Result<RecordArray<HitboxRecord>> setBoxes = model.Hitboxes(set);
    if (!Usable(context, setBoxes)) continue;
    for (const Rec<HitboxRecord>& box : *setBoxes) {
      const Vec3f &lo = box->boundsMin, &hi = box->boundsMax;
      qc.Printf("$hbox %d \"%s\" %2.3f  %2.3f  %2.3f  %2.3f  %2.3f  %2.3f\n", box->group,
                std::string(model.BoneName(box->bone)).c_str(), Num(lo.x), Num(lo.y), Num(lo.z),
                Num(hi.x), Num(hi.y), Num(hi.z));
    }
  }
}

void WriteAttachments(DecompileContext& context, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<AttachmentRecord>> attachments = model.Attachments();
  if (!Usable(context, attachments)) return;
  for (const Rec<AttachmentRecord>& a : *attachments) {
    const Matrix3x4 m = ToMatrix(a->matrix);
    const Vector3 t = GetMatrixColumn(m, 3);
    const EulerDegrees angles = MatrixToEulerDegrees(m);
    qc.Printf("$attachment \"%s\" \"%s\" %2.2f %2.2f %2.2f rotate %2.2f %2.2f %2.2f\n",
              std::string(model.NameOf(a, a->nameOffset)).c_str(),
              std::string(model.BoneName(a->bone)).c_str(), Num(t.x), Num(t.y), Num(t.z),
              Num(angles.pitch), Num(angles.yaw), Num(angles.roll));
  }
}

void WriteIncludeModels(DecompileContext& context, TextWriter& qc) {
  Result<RecordArray<IncludeModelRecord>> includes = context.model.IncludeModels();
  if (!Usable(context, includes)) return;
  // The model compiler stores these names with "models/" in front; a shorter name has no such
  // prefix and is written whole.
  constexpr size_t kPrefixLength = 7;
  for (const Rec<IncludeModelRecord>& include : *includes) {
    std::string_view name = context.model.NameOf(include, include->nameOffset);
    if (name.size() >= kPrefixLength) name.remove_prefix(kPrefixLength);
    qc.Write("$includemodel \"" + std::string(name) + "\"\n");
  }
}

void WriteSurfaceProp(DecompileContext& context, TextWriter& qc) {
  qc.Write("$surfaceprop \"" + std::string(context.model.SurfaceProp()) + "\"\n");
}

void WriteKeyValues(DecompileContext& context, TextWriter& qc) {
  Result<std::optional<std::string_view>> stored = context.model.KeyValueText();
  if (!Usable(context, stored) || !stored->has_value()) return;
  // The compiler keeps the block under the name "mdlkeyvalue"; the QC command is "$keyvalues".
  const KeyValueBlock block = KeyValueBlockFor(**stored);
  for (const std::string& note : block.notes) context.Note("$keyvalues: " + note);
  // Text kept as stored follows the command as the stored name did.
  const bool joined = block.asStored && block.storedName == "$keyvalues";
  if (block.text) qc.Write((joined ? "$keyvalues" : "$keyvalues ") + *block.text + "\n");
}

void WriteEyeAndIllumPositions(DecompileContext& context, TextWriter& qc) {
  WritePosition(qc, "$eyeposition", context.model.Header().eyePosition);
  // The compiler turns the stated position by 90 degrees about z, so the stored one is written
  // turned back; a model without the command gets one computed from its bounds, so a stored
  // 0 0 0 is one the model asked for and is written too.
  const Vec3f& illum = context.model.Header().illumPosition;
  qc.Printf("$illumposition %2.3f %2.3f %2.3f\n", Num(illum.y), Num(0.0f - illum.x), Num(illum.z));
}

void WriteIkChains(DecompileContext& context, TextWriter& qc) {
  const LoadedModel& model = context.model;
  Result<RecordArray<IkChainRecord>> chains = model.IkChains();
  if (!Usable(context, chains)) return;
  for (const Rec<IkChainRecord>& chain : *chains) {
    if (chain->linkCount != 3) continue;
    Result<RecordArray<IkLinkRecord>> links = model.IkLinks(chain);
    if (!Usable(context, links)) continue;
    const Vec3f knee = (*links)[0]->kneeDirection;
    qc.Printf("$ikchain %s %s knee  %2.3f %2.3f %2.3f\n",
              Word(model.NameOf(chain, chain->nameOffset)).c_str(),
              Word(model.BoneName((*links)[2]->bone)).c_str(), Num(knee.x), Num(knee.y),
              Num(knee.z));
  }
}

}  // namespace kw::qc
