// Conversion of older animation block files to version 48: versions before 46 lose their
// section data, and versions up to 47 lose their zero-frame caches, which this program never
// reads and whose older layout would be misread.
#include <cstring>
#include <string>

#include "decompiler/format/AnimBlockFile.h"
#include "decompiler/format/ByteReader.h"
#include "decompiler/loader/ModelFiles.h"

namespace kw {

namespace {

// Copies bytes because pos need not be aligned for an int32_t. There is no range check here: the
// caller must have shown that pos + 4 lies inside the image.
void PutInt32(std::vector<uint8_t>& image, int64_t pos, int32_t value) {
  std::memcpy(image.data() + pos, &value, sizeof value);
}

void Clear(std::vector<uint8_t>& image, int64_t pos, size_t count) {
  std::memset(image.data() + pos, 0, count);
}

}  // namespace

Status ConvertAnimBlockFile(std::vector<uint8_t>& image) {
  if (image.size() < sizeof(AnimBlockFileHeader))
    return Fail(ErrorKind::Damaged, "animation block file: the file holds " +
                                        std::to_string(image.size()) +
                                        " bytes, too few for its header");
  AnimBlockFileHeader header;
  std::memcpy(&header, image.data(), sizeof header);
  const int32_t version = header.version;
  if (version == kAnimBlockFileCurrentVersion) return Ok();

  if (version <= kAnimBlockFileLastVersionWithOldZeroFrames) {
    ByteReader reader(image, "animation block file");
    Result<RecordArray<AnimationRecord>> anims = reader.Array<AnimationRecord>(
        header.animationOffset, header.animationCount, "animation table");
    if (!anims) return anims.failure();
    constexpr int64_t kFrameCountAt = offsetof(AnimationRecord, frameCount);
    constexpr int64_t kZeroFrameAt = offsetof(AnimationRecord, zeroFrameSpan);
    constexpr size_t kZeroFrameBytes = 8;  // zeroFrameSpan, zeroFrameCount, zeroFrameOffset
    for (int64_t i = 0; i < anims->size(); ++i) {
      const Rec<AnimationRecord> anim = (*anims)[i];
      if (version < kAnimBlockFileFirstVersionWithSections && anim->sectionFrames != 0) {
        Clear(image, anim.pos + kFrameCountAt, sizeof(AnimationRecord) - kFrameCountAt);
        PutInt32(image, anim.pos + kFrameCountAt, 1);
        PutInt32(image, anim.pos + offsetof(AnimationRecord, animBlock), -1);
      }
      if (version < kAnimBlockFileLastVersionWithOldZeroFrames || anim->zeroFrameOffset != 0)
        Clear(image, anim.pos + kZeroFrameAt, kZeroFrameBytes);
    }
    if (version < kAnimBlockFileLastVersionWithOldZeroFrames)
      PutInt32(image, offsetof(StudioHeader, zeroFrameCacheOffset), 0);
  }
  PutInt32(image, offsetof(StudioHeader, version), kAnimBlockFileCurrentVersion);
  return Ok();
}

}  // namespace kw
