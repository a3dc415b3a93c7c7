// ExportMeshes: every model of every body part at every level of detail as an SMD file, with the
// "$model", "$lod" and "$shadowlod" lines of the QC; the full-detail line of a model with eyes or
// mouths carries its flexes, eyeballs, mouths and flex controllers in braces.
#pragma once

#include "common/Prompts.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"

namespace kw {

// Messages: "Unknown vertex file format" / "Vertex File Error" (nothing is exported),
// "Error opening %s\n" / "File Error" (the export ends there), and "Model Error" with the reason
// when a record of the files lies outside them (the export ends there). Nothing stops the job.
void ExportMeshes(DecompileContext& context, Prompts& prompts, TextWriter& qc);

}  // namespace kw
