// The model writer's entry points: the animation block file, and building and writing the four
// images of a described model.
#include "support/modelwriter/ModelWriter.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>

#include "common/Paths.h"
#include "support/modelwriter/Blob.h"
#include "support/modelwriter/WriterInternals.h"

namespace kw::test {

// Packs the bone data that lives outside the model file into one byte array per block, and notes
// where each piece starts under its animation and section number. Section -1 stands for the
// animation's own data. Pieces sharing a block follow one another in animation order.
AnimBlocks CollectAnimBlocks(const ModelDescription& d) {
  AnimBlocks blocks;
  auto place = [&](size_t anim, int section, const MdlAnimData& data) {
    // Blocks 0 and -1 have no place in the block file, so such data gets no entry in
    // offsetInBlock.
    if (data.block <= 0) return;
    std::vector<uint8_t>& bytes = blocks.data[data.block];
    while (bytes.size() % 4) bytes.push_back(0);
    // Taken after the padding: a block holding 10 bytes is filled to 12, and the new piece starts
    // at 12.
    blocks.offsetInBlock[{anim, section}] = static_cast<int64_t>(bytes.size());
    std::vector<uint8_t> encoded = EncodeBoneAnims(data.bones);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  };
  for (size_t a = 0; a < d.animations.size(); ++a) {
    place(a, -1, d.animations[a].data);
    for (size_t s = 0; s < d.animations[a].sections.size(); ++s)
      place(a, static_cast<int>(s), d.animations[a].sections[s]);
  }
  return blocks;
}

std::vector<uint8_t> BuildAniImage(const ModelDescription& d, const AnimBlocks& blocks,
                                   std::vector<AnimBlockRecord>* records) {
  records->clear();
  // With neither block data nor own animation records there is no file, and the caller gets empty
  // records too.
  if (blocks.data.empty() && d.ani.animations.empty()) return {};
  Blob ani;
  StudioHeader h{};
  std::memcpy(h.id, "IDAG", 4);
  h.version = d.ani.version;
  h.zeroFrameCacheOffset = d.ani.version <= 47 ? 1 : 0;
  ani.Append(h);
  int64_t table = ani.size();
  for (const AnimationRecord& r : d.ani.animations) ani.Append(r);
  ani.PutInt(offsetof(StudioHeader, animationCount), static_cast<int64_t>(d.ani.animations.size()));
  ani.PutInt(offsetof(StudioHeader, animationOffset), d.ani.animations.empty() ? 0 : table);
  int32_t last = blocks.data.empty() ? 0 : blocks.data.rbegin()->first;
  // Indexed by block number, so entry 0 and any gaps stay {0, 0}. Blocks 1 and 3 give four
  // entries, with 0 and 2 empty.
  records->assign(static_cast<size_t>(last) + 1, AnimBlockRecord{0, 0});
  for (const auto& [block, bytes] : blocks.data) {
    ani.Align(4);
    // Read after aligning, so the record begins at the data itself. Its second value is the end
    // position, not a length.
    int64_t start = ani.size();
    ani.bytes().insert(ani.bytes().end(), bytes.begin(), bytes.end());
    (*records)[static_cast<size_t>(block)] = {static_cast<int32_t>(start),
                                              static_cast<int32_t>(ani.size())};
  }
  return ani.bytes();
}

// The order matters: the block image fills the records that the model image then stores.
ModelFileSet BuildModelFiles(const ModelDescription& description) {
  ModelFileSet files;
  AnimBlocks blocks = CollectAnimBlocks(description);
  std::vector<AnimBlockRecord> records;
  files.ani = BuildAniImage(description, blocks, &records);
  files.mdl = BuildMdlImage(description, blocks, records);
  if (!description.bodyParts.empty()) {
    files.vvd = BuildVvdImage(description);
    files.vtx = BuildVtxImage(description);
  }
  return files;
}

namespace {
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

// Files are named from folder and base, except the block file, which takes the last part of
// animBlockName: "models/test.ani" becomes test.ani in the folder. Without that name the block
// image is not written, even if it has content.
std::string WriteModelFiles(const ModelFileSet& files, const std::string& folder,
                            const std::string& base, const ModelDescription& description,
                            const std::string& stripExtension) {
  std::string stem = JoinPath(folder, base);
  std::string mdlPath = stem + ".mdl";
  WriteBytes(mdlPath, files.mdl);
  if (!files.vvd.empty()) WriteBytes(stem + ".vvd", files.vvd);
  if (!files.vtx.empty()) WriteBytes(stem + stripExtension, files.vtx);
  if (!files.ani.empty() && !description.animBlockName.empty())
    WriteBytes(JoinPath(folder, std::string(FileNamePart(description.animBlockName))), files.ani);
  return mdlPath;
}

std::string WriteModel(const ModelDescription& description, const std::string& folder,
                       const std::string& base, const std::string& stripExtension) {
  return WriteModelFiles(BuildModelFiles(description), folder, base, description, stripExtension);
}

}  // namespace kw::test
