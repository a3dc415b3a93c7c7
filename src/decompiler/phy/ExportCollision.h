// The decompile job's collision step: the .phy beside the model, when there is one, becomes the
// collision SMD in the output folder and the collision block at the end of the QC.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"

namespace kw {

class ModelFileSource;

// The .mdl path with ".phy" for its extension, when `files` holds it (letter case forgiven).
std::optional<std::string> FindCollisionFile(std::string_view mdlPath,
                                             const ModelFileSource& files);

// Does nothing for a model without a collision file. A collision file that cannot be read, or an
// SMD that cannot be written, is reported in the job's log and leaves the QC without the block;
// the rest of the decompile goes on.
void ExportCollisionModel(DecompileContext& context, TextWriter& qc);

}  // namespace kw
