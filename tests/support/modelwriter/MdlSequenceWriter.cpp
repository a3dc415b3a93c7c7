// The animation and sequence tables of the .mdl image: animation records with their sections and
// in-file data, sequence records with events, animation tables, pose keys and weight lists.
#include "support/modelwriter/Blob.h"
#include "support/modelwriter/WriterInternals.h"

namespace kw::test {

namespace {

// Appends the animation and sequence tables to a growing .mdl image and enters them in its header,
// which must already be in the blob. Each table is reserved whole, as zeroed records, so that its
// records stay side by side while data of varying size goes behind it and offsets are patched in.
// Header offsets count from the start of the image, offsets in a record from a record's start.
// Names are only queued, and their fields stay zero until the blob's WriteStrings runs. Positions
// are kept instead of pointers, because appending can move the bytes.
#define HDR(field) static_cast<int64_t>(offsetof(StudioHeader, field))
#define ANIM(field) static_cast<int64_t>(offsetof(AnimationRecord, field))
#define SEQ(field) static_cast<int64_t>(offsetof(SequenceRecord, field))

// Where (block, offset) of one animation's data goes; block 0 data is appended to the model.
void PlaceData(Blob& mdl, const AnimBlocks& blocks, size_t animIndex, int section,
               const MdlAnimData& data, int64_t animPos, int64_t blockField, int64_t offsetField) {
  // The block number is written in every case; a negative one gets no data and leaves the offset
  // field as it was.
  mdl.PutInt(blockField, data.block);
  if (data.block == 0) {
    std::vector<uint8_t> bytes = EncodeBoneAnims(data.bones);
    // Aligned before the position is taken, so the offset points at the data and not at the
    // padding.
    mdl.Align(4);
    int64_t at = mdl.size();
    mdl.bytes().insert(mdl.bytes().end(), bytes.begin(), bytes.end());
    // Counts from the animation record even when the field lies in a section record.
    mdl.PutInt(offsetField, at - animPos);
  } else if (data.block > 0) {
    // Data in another block was placed earlier, so its entry for this animation and section must
    // already exist in blocks.
    mdl.PutInt(offsetField, blocks.offsetInBlock.at({animIndex, section}));
  }
}

}  // namespace

void AppendAnimations(Blob& mdl, const ModelDescription& d, const AnimBlocks& blocks) {
  mdl.Align(4);
  const int64_t table =
      mdl.Reserve(static_cast<int64_t>(d.animations.size() * sizeof(AnimationRecord)));
  mdl.PutInt(HDR(animationCount), static_cast<int64_t>(d.animations.size()));
  mdl.PutInt(HDR(animationOffset), table);
  for (size_t i = 0; i < d.animations.size(); ++i) {
    const MdlAnimation& a = d.animations[i];
    const int64_t at = table + static_cast<int64_t>(i * sizeof(AnimationRecord));
    // Added to the record's own position this leads back to the header at 0: a record at 400
    // stores -400.
    mdl.PutInt(at + ANIM(headerDistance), -at);
    mdl.DeferString(at + ANIM(nameOffset), at, a.name);
    mdl.Put<float>(at + ANIM(fps), a.fps);
    mdl.PutInt(at + ANIM(flags), a.flags);
    mdl.PutInt(at + ANIM(frameCount), a.frameCount);
    mdl.PutInt(at + ANIM(sectionFrames), a.sectionFrames);
    mdl.Put<int16_t>(at + ANIM(zeroFrameSpan), a.zeroFrameSpan);
    mdl.Put<int16_t>(at + ANIM(zeroFrameCount), a.zeroFrameCount);
    mdl.PutInt(at + ANIM(zeroFrameOffset), a.zeroFrameOffset);
  }
  // A second pass puts the data behind the complete table, animation by animation: first its own
  // data, then its section table, then the data of the sections.
  for (size_t i = 0; i < d.animations.size(); ++i) {
    const MdlAnimation& a = d.animations[i];
    const int64_t at = table + static_cast<int64_t>(i * sizeof(AnimationRecord));
    // Section -1 stands for the animation's own data, which is placed even when there are
    // sections.
    PlaceData(mdl, blocks, i, -1, a.data, at, at + ANIM(animBlock), at + ANIM(animDataOffset));
    if (a.sections.empty()) continue;
    mdl.Align(4);
    // The section table is reserved in one piece, since placing the first section's data may
    // already append to the image.
    const int64_t sections =
        mdl.Reserve(static_cast<int64_t>(a.sections.size() * sizeof(AnimSectionRecord)));
    mdl.PutInt(at + ANIM(sectionOffset), sections - at);
    for (size_t s = 0; s < a.sections.size(); ++s) {
      const int64_t rec = sections + static_cast<int64_t>(s * sizeof(AnimSectionRecord));
      // Passes the animation's position as the base and the section record's start as the field
      // for the block number.
      PlaceData(mdl, blocks, i, static_cast<int>(s), a.sections[s], at, rec,
                rec + static_cast<int64_t>(offsetof(AnimSectionRecord, animDataOffset)));
    }
  }
}

void AppendSequences(Blob& mdl, const ModelDescription& d) {
  mdl.Align(4);
  const int64_t table =
      mdl.Reserve(static_cast<int64_t>(d.sequences.size() * sizeof(SequenceRecord)));
  mdl.PutInt(HDR(sequenceCount), static_cast<int64_t>(d.sequences.size()));
  mdl.PutInt(HDR(sequenceOffset), table);
  for (size_t i = 0; i < d.sequences.size(); ++i) {
    const MdlSequence& s = d.sequences[i];
    const int64_t at = table + static_cast<int64_t>(i * sizeof(SequenceRecord));
    mdl.PutInt(at + SEQ(headerDistance), -at);
    mdl.DeferString(at + SEQ(labelOffset), at, s.label);
    mdl.DeferString(at + SEQ(activityNameOffset), at, s.activityName);
    mdl.PutInt(at + SEQ(flags), s.flags);
    mdl.PutInt(at + SEQ(activity), s.activity);
    mdl.PutInt(at + SEQ(activityWeight), s.activityWeight);
    mdl.PutInt(at + SEQ(blendCount), s.blendCount);
    mdl.PutInt(at + SEQ(groupSize0), s.groupSize0);
    mdl.PutInt(at + SEQ(groupSize1), s.groupSize1);
    mdl.PutInt(at + SEQ(paramIndex0), s.paramIndex0);
    mdl.PutInt(at + SEQ(paramIndex1), s.paramIndex1);
    mdl.Put<float>(at + SEQ(paramStart0), s.paramStart0);
    mdl.Put<float>(at + SEQ(paramStart1), s.paramStart1);
    mdl.Put<float>(at + SEQ(paramEnd0), s.paramEnd0);
    mdl.Put<float>(at + SEQ(paramEnd1), s.paramEnd1);
    mdl.PutInt(at + SEQ(paramParent), s.paramParent);
    mdl.Put<float>(at + SEQ(fadeInTime), s.fadeInTime);
    mdl.Put<Vec3f>(at + SEQ(boundsMin), s.boundsMin);
    mdl.Put<Vec3f>(at + SEQ(boundsMax), s.boundsMax);
    mdl.Put<float>(at + SEQ(fadeOutTime), s.fadeOutTime);
    mdl.PutInt(at + SEQ(entryNode), s.entryNode);
    mdl.PutInt(at + SEQ(exitNode), s.exitNode);
    mdl.PutInt(at + SEQ(nodeFlags), s.nodeFlags);

    mdl.Align(4);
    int64_t events = mdl.Reserve(static_cast<int64_t>(s.events.size() * sizeof(EventRecord)));
    mdl.PutInt(at + SEQ(eventCount), static_cast<int64_t>(s.events.size()));
    mdl.PutInt(at + SEQ(eventOffset), events - at);
    for (size_t e = 0; e < s.events.size(); ++e) {
      const MdlEvent& ev = s.events[e];
      const int64_t rec = events + static_cast<int64_t>(e * sizeof(EventRecord));
      mdl.Put<float>(rec + offsetof(EventRecord, cycle), ev.cycle);
      mdl.PutInt(rec + offsetof(EventRecord, event), ev.event);
      mdl.PutInt(rec + offsetof(EventRecord, type), ev.type);
      std::memcpy(mdl.bytes().data() + rec + offsetof(EventRecord, options), ev.options.data(),
                  std::min<size_t>(ev.options.size(), 63));
      if (!ev.nameOffsetZero)
        mdl.DeferString(rec + offsetof(EventRecord, eventNameOffset), rec, ev.name);
    }

    int64_t cells = mdl.size();
    for (int16_t anim : s.animations) mdl.Append(anim);
    mdl.PutInt(at + SEQ(animIndexOffset), cells - at);
    mdl.Align(4);
    if (!s.poseKeys.empty()) {
      int64_t keys = mdl.size();
      for (float k : s.poseKeys) mdl.Append(k);
      mdl.PutInt(at + SEQ(poseKeyOffset), keys - at);
    }
    int64_t weights = mdl.size();
    for (size_t b = 0; b < d.bones.size(); ++b) mdl.Append(1.0f);
    mdl.PutInt(at + SEQ(weightListOffset), weights - at);
  }
}

}  // namespace kw::test
