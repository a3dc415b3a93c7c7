// One bone of one frame of a compressed animation: its rotation and position from the bone's
// animation record (packed values or value streams) and the bone's defaults.
#pragma once

#include <array>

#include "decompiler/anim/AnimValue.h"
#include "decompiler/format/AnimationData.h"
#include "decompiler/format/ByteReader.h"
#include "decompiler/format/ModelRecords.h"
#include "decompiler/math/Math3d.h"

namespace kw {

// The stream cursors of one bone: x, y, z of the rotation, then of the position.
using BoneCursors = std::array<AnimValueCursor, 6>;

// `record` lies in `image` (the model file or the animation block file).
Quaternion DecodeBoneRotation(const BoneRecord& bone, const ByteReader& image,
                              const Rec<BoneAnimRecord>& record, int frame,
                              DecodeFault* fault = nullptr, BoneCursors* cursors = nullptr);
Vector3 DecodeBonePosition(const BoneRecord& bone, const ByteReader& image,
                           const Rec<BoneAnimRecord>& record, int frame,
                           DecodeFault* fault = nullptr, BoneCursors* cursors = nullptr);

Quaternion ToQuaternion(const Quat4f& q);
Vector3 ToVector(const Vec3f& v);

}  // namespace kw
