// The records of the .mdl image beyond plain bones, animations and sequences: header flags and
// boxes, procedural bone rules, IK rules of animations, movements, IK locks, sequence layers and
// sequence key values. Appended after the tables they hang from; offsets count from the record
// that names them.
#include <cstddef>

#include "support/modelwriter/Blob.h"
#include "support/modelwriter/WriterInternals.h"

namespace kw::test {

namespace {

#define HDR(field) static_cast<int64_t>(offsetof(StudioHeader, field))

template <class T>
int64_t AppendRecords(Blob& mdl, const std::vector<T>& records) {
  mdl.Align(4);
  const int64_t at = mdl.size();
  for (const T& r : records) mdl.Append(r);
  return at;
}

// Appends the records as the table of the record at `owner`, whose count and offset (from the
// owner) fields give it; an empty table leaves both at zero.
template <class T>
void AppendTable(Blob& mdl, const std::vector<T>& records, int64_t owner, size_t countField,
                 size_t offsetField) {
  if (records.empty()) return;
  const int64_t at = AppendRecords(mdl, records);
  mdl.PutInt(owner + static_cast<int64_t>(countField), static_cast<int64_t>(records.size()));
  mdl.PutInt(owner + static_cast<int64_t>(offsetField), at - owner);
}

void AppendProceduralBones(Blob& mdl, const ModelDescription& d) {
  const int64_t bones = mdl.Get<int32_t>(HDR(boneOffset));
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const MdlBone& b = d.bones[i];
    const int64_t bone = bones + static_cast<int64_t>(i * sizeof(BoneRecord));
    int32_t type = b.procType;
    int64_t rule = 0;
    mdl.Align(4);
    if (b.jiggle) {
      type = kProcJiggle;
      rule = mdl.Append(*b.jiggle);
    } else if (b.quatInterp) {
      type = kProcQuatInterp;
      rule = mdl.Reserve(sizeof(QuatInterpBoneRecord));
      const int64_t triggers = AppendRecords(mdl, b.quatInterp->triggers);
      mdl.Put(rule, QuatInterpBoneRecord{b.quatInterp->control,
                                         static_cast<int32_t>(b.quatInterp->triggers.size()),
                                         static_cast<int32_t>(triggers - rule)});
    } else if (b.aimAt) {
      type = b.aimAtAttachment ? kProcAimAtAttachment : kProcAimAtBone;
      rule = mdl.Append(*b.aimAt);
    }
    mdl.PutInt(bone + offsetof(BoneRecord, procType), type);
    mdl.PutInt(bone + offsetof(BoneRecord, procOffset), rule ? rule - bone : 0);
  }
}

void AppendAnimationExtras(Blob& mdl, const ModelDescription& d) {
  const int64_t table = mdl.Get<int32_t>(HDR(animationOffset));
  for (size_t i = 0; i < d.animations.size(); ++i) {
    const MdlAnimation& a = d.animations[i];
    const int64_t anim = table + static_cast<int64_t>(i * sizeof(AnimationRecord));
    if (!a.ikRules.empty()) {
      mdl.Align(4);
      const int64_t rules =
          mdl.Reserve(static_cast<int64_t>(a.ikRules.size() * sizeof(IkRuleRecord)));
      for (size_t k = 0; k < a.ikRules.size(); ++k) {
        const int64_t rule = rules + static_cast<int64_t>(k * sizeof(IkRuleRecord));
        mdl.Put(rule, a.ikRules[k].record);
        if (!a.ikRules[k].attachment.empty())
          mdl.DeferString(rule + offsetof(IkRuleRecord, attachmentNameOffset), rule,
                          a.ikRules[k].attachment);
      }
      mdl.PutInt(anim + offsetof(AnimationRecord, ikRuleCount),
                 static_cast<int64_t>(a.ikRules.size()));
      mdl.PutInt(anim + offsetof(AnimationRecord, ikRuleOffset), rules - anim);
    }
    AppendTable(mdl, a.movements, anim, offsetof(AnimationRecord, movementCount),
                offsetof(AnimationRecord, movementOffset));
  }
}

void AppendSequenceExtras(Blob& mdl, const ModelDescription& d) {
  const int64_t table = mdl.Get<int32_t>(HDR(sequenceOffset));
  for (size_t i = 0; i < d.sequences.size(); ++i) {
    const MdlSequence& s = d.sequences[i];
    const int64_t seq = table + static_cast<int64_t>(i * sizeof(SequenceRecord));
    AppendTable(mdl, s.ikLocks, seq, offsetof(SequenceRecord, ikLockCount),
                offsetof(SequenceRecord, ikLockOffset));
    AppendTable(mdl, s.layers, seq, offsetof(SequenceRecord, autoLayerCount),
                offsetof(SequenceRecord, autoLayerOffset));
    if (s.keyValues) {
      const int64_t text = mdl.size();
      mdl.bytes().insert(mdl.bytes().end(), s.keyValues->begin(), s.keyValues->end());
      mdl.Append<uint8_t>(0);
      mdl.PutInt(seq + offsetof(SequenceRecord, keyValueOffset), text - seq);
      mdl.PutInt(seq + offsetof(SequenceRecord, keyValueSize),
                 static_cast<int64_t>(s.keyValues->size() + 1));
    }
  }
}

}  // namespace

void AppendRiggingExtras(Blob& mdl, const ModelDescription& d) {
  mdl.PutInt(HDR(flags), d.flags);
  for (int k = 0; k < 12; ++k)
    mdl.Put<float>(HDR(hullAndViewBounds) + 4 * k, d.hullAndViewBounds[k]);
  mdl.Put<uint8_t>(HDR(constDirectionalLightDot), d.constDirectionalLightDot);
  mdl.Put<float>(HDR(mass), d.mass);
  AppendProceduralBones(mdl, d);
  AppendAnimationExtras(mdl, d);
  AppendSequenceExtras(mdl, d);
  AppendTable(mdl, d.ikAutoPlayLocks, 0, offsetof(StudioHeader, ikAutoPlayLockCount),
              offsetof(StudioHeader, ikAutoPlayLockOffset));
}

}  // namespace kw::test
