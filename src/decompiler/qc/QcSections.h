// The sections of the decompiled QC, one function each (used by WriteDecompiledQc). Each writes
// its lines or, for a table it cannot read, reports the fault in the log and writes nothing.
#pragma once

#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/math/Math3d.h"
#include "decompiler/qc/QcWriteState.h"

namespace kw::qc {

// A float as printf gets it, with NaN and infinities written as 0.
inline double Num(float v) {
  return static_cast<double>(Printable(v));
}

void WriteDefineBones(DecompileContext& context, TextWriter& qc);
void WritePoseParameters(DecompileContext& context, TextWriter& qc);
void WriteMaterialDirectories(DecompileContext& context, TextWriter& qc);
// "$texturegroup skinfamilies" after the meshes, unless WriteSkinFamiliesBeforeMeshes wrote it.
void WriteSkinFamilies(DecompileContext& context, QcWriteState& state, TextWriter& qc);
void WriteHitboxes(DecompileContext& context, TextWriter& qc);
void WriteAttachments(DecompileContext& context, TextWriter& qc);
void WriteIncludeModels(DecompileContext& context, TextWriter& qc);
void WriteSurfaceProp(DecompileContext& context, TextWriter& qc);
void WriteKeyValues(DecompileContext& context, TextWriter& qc);
void WriteEyeAndIllumPositions(DecompileContext& context, TextWriter& qc);
// A "$sequence" with the files and "$animation" lines of its animations before it.
void WriteSequence(DecompileContext& context, AnimationWriteState& state, TextWriter& qc,
                   int sequence);
// For a model without sequences of its own: the compiler needs one, an idle of the bind pose.
void WriteBindPoseSequence(DecompileContext& context, AnimationWriteState& state, TextWriter& qc);
void WriteIkChains(DecompileContext& context, TextWriter& qc);

}  // namespace kw::qc
