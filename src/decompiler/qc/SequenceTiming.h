// The timing of a sequence as the model compiler blends it: where the pose parameters put the
// sequence in its animation table, which four animations blend with which weights, and from
// those the sequence's frame rate and last frame.
#pragma once

#include <array>
#include <span>

#include "common/Result.h"
#include "decompiler/SmdNumbers.h"  // TruncateToInt
#include "decompiler/format/SequenceRecords.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

struct PoseSetting {
  float setting = 0.0f;  // 0..1 between cell index and index + 1
  int index = 0;
};

// Axis 0 or 1 of the sequence, with `values` one value per pose parameter (missing ones are 0).
PoseSetting SequencePoseSetting(const LoadedModel& model, std::span<const float> values,
                                const Rec<SequenceRecord>& sequence, int axis);

struct BlendAnimation {
  int animation = 0;  // number in the animation table
  float weight = 0.0f;
};
using BlendAnimations = std::array<BlendAnimation, 4>;

// The four cells around the pose settings and their weights; every weight is 0 for a sequence
// number at or above the sequence count (or a table that cannot be read).
BlendAnimations SequenceBlendAnimations(const LoadedModel& model, std::span<const float> values,
                                        int sequence);

// With every pose parameter at 0: the weighted frame rate, and the weighted last frame number.
float SequenceFps(const LoadedModel& model, int sequence);
int SequenceLastFrame(const LoadedModel& model, int sequence);

}  // namespace kw
