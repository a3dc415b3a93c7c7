// Pieces shared by the writers of the model writer's images (not for tests to use directly).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "support/modelwriter/ModelDescription.h"

namespace kw::test {

// The per-bone animation records of one animation (or section), chained by nextOffset.
std::vector<uint8_t> EncodeBoneAnims(const std::vector<MdlBoneAnim>& bones);

// Every mesh's vertices in body part, model, mesh order: the vertex array of the .vvd.
std::vector<StudioVertex> AllMeshVertices(const ModelDescription& d);

// Levels of detail of a model as the strip file stores them (built from triangles when the
// model states none).
std::vector<MdlLod> LodsOf(const MdlModel& model);

// The data of every block of the animation block file, and where each animation's (or
// section's) data starts inside its block.
struct AnimBlocks {
  std::map<int32_t, std::vector<uint8_t>> data;  // block number -> bytes
  // key: (animation, section + 1) with section -1 for the animation's own data
  std::map<std::pair<size_t, int>, int64_t> offsetInBlock;
};
AnimBlocks CollectAnimBlocks(const ModelDescription& d);

// The .ani image; fills the model's AnimBlockRecords (dataStart, dataEnd) per block number.
std::vector<uint8_t> BuildAniImage(const ModelDescription& d, const AnimBlocks& blocks,
                                   std::vector<AnimBlockRecord>* records);
std::vector<uint8_t> BuildMdlImage(const ModelDescription& d, const AnimBlocks& blocks,
                                   const std::vector<AnimBlockRecord>& blockRecords);
// Parts of the .mdl image that MdlWriter.cpp leaves to MdlSequenceWriter.cpp; each appends its
// tables to the blob and fills its header fields.
class Blob;
void AppendAnimations(Blob& mdl, const ModelDescription& d, const AnimBlocks& blocks);
void AppendSequences(Blob& mdl, const ModelDescription& d);
// Header flags and boxes, procedural bone rules, IK rules and locks, movements, layers and
// sequence key values, over the bone, animation and sequence tables already appended.
void AppendRiggingExtras(Blob& mdl, const ModelDescription& d);

std::vector<uint8_t> BuildVvdImage(const ModelDescription& d);
std::vector<uint8_t> BuildVtxImage(const ModelDescription& d);

}  // namespace kw::test
