// The flex file of a model: the "flexfile" block of its "$model" line, with one "flex" or
// "flexpair" line per flexed descriptor, and the vertex animation file (tables.vtaName,
// "hollowcast_expressions.vta" for the first model) with the rest frame and one frame of vertex
// deltas per flex.
#pragma once

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/flex/FlexIndex.h"
#include "decompiler/flex/FlexTables.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

// Numbers the frames into `tables`, writes the VTA and then the block. The result is the number
// of flex frames, 0 when the VTA could not be written (the block is then left out); an error
// only for records the files cannot back.
Result<int> WriteFlexFile(DecompileContext& context, const Rec<ModelRecord>& model, TextWriter& qc,
                          FlexTables& tables);

// "version 1" up to "vertexanimation": the bones and the rest pose repeated for times 0..frames.
Status WriteVtaHeader(const LoadedModel& model, TextWriter& vta, int frames);

// The vertex lines of descriptor d's frame: every vertex animation of d in every mesh of the
// model, added to the mesh's vertices.
Status WriteFlexDeltas(const LoadedModel& model, const FlexIndex& index, int64_t d,
                       TextWriter& vta);

}  // namespace kw
