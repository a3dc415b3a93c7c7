// WriteDecompiledQc: the sections in the order the model compiler expects them.
#include "decompiler/qc/DecompiledQc.h"

#include "decompiler/loader/LoadedModel.h"
#include "decompiler/qc/QcRigging.h"
#include "decompiler/qc/QcSections.h"
#include "decompiler/qc/SequenceAnimations.h"

namespace kw {

void WriteDecompiledQc(DecompileContext& context, QcWriteState& state, TextWriter& qc) {
  qc::WriteDefineBones(context, qc);
  qc::WritePoseParameters(context, qc);
  qc::WriteMaterialDirectories(context, qc);
  qc::WriteSkinFamilies(context, state, qc);
  qc::WriteHitboxes(context, qc);
  qc::WriteAttachments(context, qc);
  qc::WriteIncludeModels(context, qc);
  qc::WriteSurfaceProp(context, qc);
  qc::WriteKeyValues(context, qc);
  qc::WriteEyeAndIllumPositions(context, qc);
  qc::WriteModelFlags(context, qc);
  qc::WriteModelBoxes(context, qc);
  // The compiler looks chains up when it reads an IK rule or lock: they come before the
  // sequences and animations that name them.
  qc::WriteIkChains(context, qc);
  qc::WriteIkAutoPlayLocks(context, qc);
  // The sequence table was checked against the file, so the count is one the file backs.
  Result<RecordArray<SequenceRecord>> sequences = context.model.Sequences();
  AnimationWriteState& animations = state.animations;
  StartAnimationFiles(context, animations);
  if (!sequences)
    context.ReportProblem(sequences.error());
  else
    for (int64_t s = 0; s < sequences->size(); ++s)
      qc::WriteSequence(context, animations, qc, static_cast<int>(s));
  if (sequences && sequences->size() == 0) qc::WriteBindPoseSequence(context, animations, qc);
  WriteRemainingAnimations(context, animations, qc);
  EndAnimationFiles(animations);
  qc::WriteProceduralBones(context, qc);
}

}  // namespace kw
