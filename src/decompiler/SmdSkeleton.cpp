#include "decompiler/SmdSkeleton.h"

#include "common/Format.h"
#include "decompiler/SmdNumbers.h"

namespace kw {

Status AppendBoneNodes(const LoadedModel& model, std::string& out) {
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!bones) return bones.failure();
  for (int64_t i = 0; i < bones->size(); ++i) {
    Rec<BoneRecord> bone = (*bones)[i];
    out.append("  ");
    AppendInt(out, i);
    out.append(" \"");
    out.append(model.NameOf(bone, bone->nameOffset));
    out.append("\" ");
    AppendInt(out, bone->parent);
    out.append("\r\n");
  }
  return Ok();
}

Status AppendRestPose(const LoadedModel& model, std::string& out) {
  Result<RecordArray<BoneRecord>> bones = model.Bones();
  if (!bones) return bones.failure();
  for (int64_t i = 0; i < bones->size(); ++i) {
    Rec<BoneRecord> bone = (*bones)[i];
    out.append("  ");
    AppendInt(out, i);
    AppendSpacedNumber(out, bone->position.x);
    AppendSpacedNumber(out, bone->position.y);
    AppendSpacedNumber(out, bone->position.z);
    AppendSpacedNumber(out, bone->rotation.x);
    AppendSpacedNumber(out, bone->rotation.y);
    AppendSpacedNumber(out, bone->rotation.z);
    out.append("\r\n");
  }
  return Ok();
}

}  // namespace kw
