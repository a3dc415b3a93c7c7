// Navigation over the procedural bone rules, IK rules and locks, sequence layers, sequence key
// values and movement records. Every table is checked against the file that holds it.
#include <cstring>

#include "decompiler/loader/LoadedModel.h"

namespace kw {
namespace {

template <class T>
Result<Rec<T>> ProcRule(const LoadedModel& model, const Rec<BoneRecord>& bone, int32_t type,
                        const char* what) {
  if (bone->procType != type)
    return Fail(ErrorKind::Damaged, std::string("model file: a ") + what +
                                        " asked of a bone of procedural type " +
                                        std::to_string(bone->procType));
  if (bone->procOffset == 0)
    return Fail(ErrorKind::Damaged,
                std::string("model file: the ") + what + " of a bone has no offset");
  return model.ModelFile().ReadRec<T>(bone.At(bone->procOffset), what);
}

}  // namespace

Result<Rec<JiggleBoneRecord>> LoadedModel::JiggleBone(const Rec<BoneRecord>& bone) const {
  return ProcRule<JiggleBoneRecord>(*this, bone, kProcJiggle, "jiggle bone rule");
}

Result<Rec<QuatInterpBoneRecord>> LoadedModel::QuatInterpBone(const Rec<BoneRecord>& bone) const {
  return ProcRule<QuatInterpBoneRecord>(*this, bone, kProcQuatInterp,
                                        "quaternion interpolation rule");
}

Result<RecordArray<QuatInterpTriggerRecord>> LoadedModel::QuatInterpTriggers(
    const Rec<QuatInterpBoneRecord>& rule) const {
  return modelFile_.Array<QuatInterpTriggerRecord>(
      rule.At(rule->triggerOffset), rule->triggerCount,
      "trigger table of a quaternion interpolation rule");
}

Result<Rec<AimAtBoneRecord>> LoadedModel::AimAtBone(const Rec<BoneRecord>& bone) const {
  return ProcRule<AimAtBoneRecord>(
      *this, bone, bone->procType == kProcAimAtAttachment ? kProcAimAtAttachment : kProcAimAtBone,
      "aim-at rule");
}

Result<IkRuleTable> LoadedModel::IkRules(const Rec<AnimationRecord>& anim) const {
  IkRuleTable table;
  if (anim->ikRuleCount == 0) return table;
  if (anim->ikRuleOffset == 0 && anim->animBlock <= 0)
    return Fail(ErrorKind::Damaged, "model file: animation \"" + std::string(AnimationName(anim)) +
                                        "\" states " + std::to_string(anim->ikRuleCount) +
                                        " IK rules but no place for them");
  if (anim->ikRuleOffset != 0) {
    table.file = modelFile_;
    Result<RecordArray<IkRuleRecord>> rules = modelFile_.Array<IkRuleRecord>(
        anim.At(anim->ikRuleOffset), anim->ikRuleCount, "IK rule table of an animation");
    if (!rules) return rules.failure();
    table.rules = *rules;
    return table;
  }
  // Rules kept beside the animation's data in its block.
  Result<std::optional<AnimBlockData>> block = GetAnimBlockData(anim->animBlock);
  if (!block) return block.failure();
  if (!*block)
    return Fail(ErrorKind::Damaged, "model file: the IK rules of animation \"" +
                                        std::string(AnimationName(anim)) +
                                        "\" lie in an animation block file that cannot be read");
  table.file = (*block)->file;
  Result<RecordArray<IkRuleRecord>> rules = table.file.Array<IkRuleRecord>(
      (*block)->pos + anim->blockIkRuleOffset, anim->ikRuleCount, "IK rule table of an animation");
  if (!rules) return rules.failure();
  table.rules = *rules;
  return table;
}

Result<RecordArray<IkLockRecord>> LoadedModel::IkAutoPlayLocks() const {
  return modelFile_.Array<IkLockRecord>(header_.ikAutoPlayLockOffset, header_.ikAutoPlayLockCount,
                                        "IK autoplay lock table");
}

Result<RecordArray<IkLockRecord>> LoadedModel::IkLocks(const Rec<SequenceRecord>& seq) const {
  return modelFile_.Array<IkLockRecord>(seq.At(seq->ikLockOffset), seq->ikLockCount,
                                        "IK lock table of a sequence");
}

Result<RecordArray<AutoLayerRecord>> LoadedModel::AutoLayers(const Rec<SequenceRecord>& seq) const {
  return modelFile_.Array<AutoLayerRecord>(seq.At(seq->autoLayerOffset), seq->autoLayerCount,
                                           "layer table of a sequence");
}

Result<std::optional<std::string_view>> LoadedModel::SequenceKeyValueText(
    const Rec<SequenceRecord>& seq) const {
  if (seq->keyValueSize == 0) return std::optional<std::string_view>();
  Result<std::span<const uint8_t>> bytes =
      modelFile_.Bytes(seq.At(seq->keyValueOffset), seq->keyValueSize, "key values of a sequence");
  if (!bytes) return bytes.failure();
  const char* text = reinterpret_cast<const char*>(bytes->data());
  return std::optional<std::string_view>(std::string_view(text, strnlen(text, bytes->size())));
}

Result<RecordArray<MovementRecord>> LoadedModel::Movements(const Rec<AnimationRecord>& anim) const {
  return modelFile_.Array<MovementRecord>(anim.At(anim->movementOffset), anim->movementCount,
                                          "movement table of an animation");
}

}  // namespace kw
