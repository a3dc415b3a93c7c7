// The "eyeball", "eyelid" and "mouth" lines inside a model's braces in the QC.
#pragma once

#include "common/Result.h"
#include "common/TextWriter.h"
#include "decompiler/DecompileContext.h"
#include "decompiler/flex/FlexTables.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

Status WriteEyesAndMouths(DecompileContext& context, const Rec<ModelRecord>& model, TextWriter& qc,
                          const FlexTables& tables);

// The eyeball's origin carried back through the pose-to-bone matrix of its bone.
Vec3f EyeballPositionInBone(const Vec3f& origin, const Matrix3x4f& poseToBone);

}  // namespace kw
