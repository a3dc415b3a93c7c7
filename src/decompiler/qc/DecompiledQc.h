// The part of the decompiled "hollowcast.qc" after the body groups: the bones it defines, pose
// parameters, material folders, skin families, hit boxes, attachments, included models, surface
// property, key values, eye and illumination positions, the model's flags and its boxes ($bbox,
// $cbox), the IK chains and auto-play locks, the sequences with their animation files (an idle of
// the bind pose for a model without any), the animations no sequence names, and the procedural
// bones.
#pragma once

#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/qc/QcWriteState.h"

namespace kw {

// Appends every section to the open QC file in order; the animation files go into the output
// folder. A damaged table is reported in the job's log and its section left out; the rest is
// written all the same. `state` is the job's, as WriteSkinFamiliesBeforeMeshes left it.
void WriteDecompiledQc(DecompileContext& context, QcWriteState& state, TextWriter& qc);

// Before the meshes: the "$texturegroup" when the compiler would otherwise number the materials
// in another order, or lose those no mesh uses (it numbers them as it meets them, meshes first
// when the group comes after them). A model of one family then gets a group of one family
// listing every material in order. Writes nothing where the usual place keeps the order.
void WriteSkinFamiliesBeforeMeshes(DecompileContext& context, QcWriteState& state, TextWriter& qc);

}  // namespace kw
