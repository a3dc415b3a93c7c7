// The QC lines of what a compiled model holds beyond its meshes and plain sequences: header
// flags and boxes, procedural bones (jiggle blocks and the rules file), IK rules and locks, and
// the layers and key values of sequences. Each writes only what the model holds.
#pragma once

#include <string>

#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/format/ByteReader.h"
#include "decompiler/format/SequenceRecords.h"

namespace kw::qc {

// The file the quaternion interpolation rules are written to, beside the QC.
inline constexpr std::string_view kProceduralBonesName = "procedural_bones.vrd";

// "$staticprop", "$opaque", ... one line per flag the compiler sets from a QC command, and
// "$constantdirectionallight" with its stored dot.
void WriteModelFlags(DecompileContext& context, TextWriter& qc);
// "$bbox" with the hull box and "$cbox" with the view box, each when the header holds one.
void WriteModelBoxes(DecompileContext& context, TextWriter& qc);
// "$jigglebone" blocks, and "$proceduralbones" with the rules file for the other rules.
void WriteProceduralBones(DecompileContext& context, TextWriter& qc);
// "$ikautoplaylock" lines.
void WriteIkAutoPlayLocks(DecompileContext& context, TextWriter& qc);

// True when the QC has a "$ikchain" line: the compiler then gives every animation without a
// rule of its own a release rule per chain, unless it is told "noautoik".
bool HasWrittenChain(const LoadedModel& model);

// The motion extraction (" walkframe 10 LX LY ...") and " ikrule ..." options of an animation (for
// its "$animation" line, or the "$sequence" line of an inline animation), and " noautoik" for
// an animation without rules in a model with IK chains; "" when it has none.
std::string AnimationRiggingOptions(DecompileContext& context, const Rec<AnimationRecord>& anim);
// A blended sequence names inline animations by their files in its grid, where no option can
// reach one animation alone: the IK rules and motion of such animations are named in the log.
// Gives " noautoik" when none of them has IK rules and the model has chains ("" otherwise).
std::string LogBlendedInlineRigging(DecompileContext& context, const Rec<SequenceRecord>& seq);
// " iklock", " addlayer"/" blendlayer" and " keyvalues { ... }" options of a sequence.
std::string SequenceRiggingOptions(DecompileContext& context, const Rec<SequenceRecord>& seq);

}  // namespace kw::qc
