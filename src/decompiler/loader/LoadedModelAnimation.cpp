// Locating an animation's per-bone data: long animations are split into sections, and the data
// of a section lies in the model file or in a block of the animation block file.
#include <string>

#include "common/Paths.h"
#include "decompiler/loader/LoadedModel.h"
#include "decompiler/loader/LoadedModelCaches.h"
#include "decompiler/loader/ModelFileSource.h"
#include "decompiler/loader/ModelFiles.h"

namespace kw {

namespace {
constexpr const char* kBlockFileLabel = "animation block file";
}

Result<const AnimBlockFileImage*> LoadedModel::AnimBlockFile() const {
  Caches& c = *caches_;
  if (!c.animBlockTried) {
    c.animBlockTried = true;
    std::optional<std::vector<uint8_t>> image;
    std::string path;
    if (c.givenAnimBlockImage) {
      image = std::move(*c.givenAnimBlockImage);
      c.givenAnimBlockImage.reset();
    } else if (std::optional<std::string> p =
                   AnimBlockFilePath(modelDirectory_, NameAt(header_.animBlockNameOffset))) {
      path = Files().Find(*p).value_or(*p);
      // A block file that cannot be opened is no error: its animations fall back to other data.
      if (Result<std::vector<uint8_t>> loaded = Files().Read(path)) image = std::move(*loaded);
    }
    if (image) {
      AnimBlockFileImage file;
      file.path = path;
      Result<int32_t> version =
          ByteReader(*image, "animation block file").Read<int32_t>(4, "version");
      if (version) file.originalVersion = *version;
      Status converted = ConvertAnimBlockFile(*image);
      if (converted) {
        file.image = std::move(*image);
        c.animBlockFile = std::move(file);
      } else {
        c.animBlockError = Fail(ErrorKind::Companion, converted.error());
      }
    }
  }
  if (c.animBlockError) return *c.animBlockError;
  return c.animBlockFile ? &*c.animBlockFile : nullptr;
}

Result<std::optional<AnimBlockData>> LoadedModel::GetAnimBlockData(int64_t block) const {
  Result<const AnimBlockFileImage*> file = AnimBlockFile();
  if (!file) return file.failure();
  if (!*file) return std::optional<AnimBlockData>();
  Result<RecordArray<AnimBlockRecord>> blocks = AnimBlocks();
  if (!blocks) return blocks.failure();
  Result<Rec<AnimBlockRecord>> record = blocks->At(block);
  if (!record) return record.failure();
  AnimBlockData data{ByteReader((*file)->image, kBlockFileLabel), (*record)->dataStart};
  if (data.pos < 0 || data.pos > data.file.size())
    return Fail(ErrorKind::Damaged,
                data.file.OutOfRange("animation block " + std::to_string(block), data.pos, 1, 1));
  return std::optional<AnimBlockData>(data);
}

namespace {

// Where (block, offset) of an animation or section leads: nothing for block -1.
Result<std::optional<AnimationData>> LocateData(const LoadedModel& model,
                                                const Rec<AnimationRecord>& anim, int32_t block,
                                                int32_t offset) {
  using Found = std::optional<AnimationData>;
  if (block == -1) return Found();
  if (block < -1)
    return Fail(ErrorKind::Damaged, "model file: animation \"" +
                                        std::string(model.AnimationName(anim)) +
                                        "\" names the animation block " + std::to_string(block));
  AnimationData data;
  if (block == 0) {
    data.file = model.ModelFile();
    data.pos = anim.At(offset);
  } else {
    Result<std::optional<AnimBlockData>> start = model.GetAnimBlockData(block);
    if (!start) return start.failure();
    if (!*start) return Found();
    data.file = (*start)->file;
    data.pos = (*start)->pos + offset;
  }
  if (!data.file.Contains(data.pos, 1, sizeof(BoneAnimRecord)))
    return Fail(
        ErrorKind::Damaged,
        data.file.OutOfRange("data of animation \"" + std::string(model.AnimationName(anim)) + "\"",
                             data.pos, 1, sizeof(BoneAnimRecord)));
  return Found(data);
}

}  // namespace

Result<AnimationData> LoadedModel::GetAnimationData(const Rec<AnimationRecord>& anim,
                                                    int frame) const {
  const AnimationRecord& a = *anim;
  if (frame < 0)
    return Fail(ErrorKind::Refused, "animation frame " + std::to_string(frame) + " is negative");
  int32_t block = a.animBlock, offset = a.animDataOffset;
  int64_t section = 0;
  RecordArray<AnimSectionRecord> sections;
  if (a.sectionFrames != 0) {
    Result<RecordArray<AnimSectionRecord>> table = AnimSections(anim);
    if (!table) return table.failure();
    sections = *table;
    if (a.sectionFrames < 0)
      return Fail(ErrorKind::Damaged, "model file: animation \"" +
                                          std::string(AnimationName(anim)) +
                                          "\" has a negative section length");
    if (a.frameCount > a.sectionFrames && frame == a.frameCount - 1) {
      // The last frame of a long animation is stored by itself after the other sections.
      frame = 0;
      section = a.frameCount / a.sectionFrames + 1;
    } else {
      section = frame / a.sectionFrames;
      frame -= static_cast<int>(section * a.sectionFrames);
    }
    Result<Rec<AnimSectionRecord>> current = sections.At(section);
    if (!current) return current.failure();
    block = (*current)->animBlock;
    offset = (*current)->animDataOffset;
  }

  Result<std::optional<AnimationData>> data = LocateData(*this, anim, block, offset);
  if (!data) return data.failure();

  if (a.sectionFrames != 0) {
    // The next section that lives in another block is looked up once, so the block file is
    // loaded before it is needed; what it finds is not used.
    for (int64_t s = section + 1; s < sections.size(); ++s) {
      if (sections[s]->animBlock == block) continue;
      if (sections[s]->animBlock > 0) (void)GetAnimBlockData(sections[s]->animBlock);
      break;
    }
    // No data for this section: the nearest earlier section with data stands in, at its end.
    for (int64_t s = section - 1; !*data && s >= 0; --s) {
      data = LocateData(*this, anim, sections[s]->animBlock, sections[s]->animDataOffset);
      if (!data) return data.failure();
      if (*data) frame = a.sectionFrames - 1;
    }
  }

  AnimationData result;
  if (*data) result = **data;
  result.frame = frame;
  return result;
}

}  // namespace kw
