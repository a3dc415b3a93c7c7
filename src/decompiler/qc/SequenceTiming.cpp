// Sequence timing: pose settings, blend cells and weights, frame rate and last frame.
#include "decompiler/qc/SequenceTiming.h"

#include <cmath>
#include <limits>
#include <vector>

namespace kw {
namespace {

// A setting held to 0..1; a NaN (a pose parameter of zero width in a damaged file) counts as 0.
float Clamp01(float v) {
  // The negated comparison also catches a NaN, since comparing with one is false; v < 0.0f would
  // let it through.
  if (!(v >= 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

struct Axis {
  int32_t param;
  float start, end;
  int64_t groupSize;
};

Axis AxisOf(const SequenceRecord& s, int axis) {
  if (axis == 0) return {s.paramIndex0, s.paramStart0, s.paramEnd0, s.groupSize0};
  return {s.paramIndex1, s.paramStart1, s.paramEnd1, s.groupSize1};
}

// Shifts v by whole loops into the span of one loop centred on the middle of the parameter's
// range. For -180 to 180 with loop 360 the shift is 180, so 270 gives floor(450 / 360) = 1 and
// becomes -90.
float WrapLooping(const PoseParameterRecord& p, float v) {
  if (p.loop == 0.0f) return v;
  const float shift = p.loop - ((p.start + p.end) / 2.0f + p.loop / 2.0f);
  return v - p.loop * std::floor((v + shift) / p.loop);
}

// Here v is a fraction of the parameter's whole range, so the sequence's own range is turned into
// fractions too. For a parameter of -180 to 180 and a sequence of -90 to 90 these are 0.25 and
// 0.75, and v = 0.5 gives a setting of 0.5. A reversed range works as well, as both differences
// change sign. A range of zero width divides by zero, which Clamp01 brings back to 0 or 1.
PoseSetting SettingWithoutKeys(const PoseParameterRecord& p, const Axis& a, float v) {
  const float localStart = (a.start - p.start) / (p.end - p.start);
  const float localEnd = (a.end - p.start) / (p.end - p.start);
  PoseSetting out;
  out.setting = Clamp01((v - localStart) / (localEnd - localStart));
  if (a.groupSize > 2) {
    const float scaled = out.setting * static_cast<float>(a.groupSize - 1);
    out.index = TruncateToInt(scaled);
    // The upper end belongs to the last interval, so that index + 1 is still a cell: with 3 cells
    // a setting of 1 scales to 2, and becomes index 1 with setting 1 instead of index 2 with
    // setting 0.
    if (out.index == a.groupSize - 1) out.index = static_cast<int>(a.groupSize - 2);
    out.setting = scaled - static_cast<float>(out.index);
  }
  return out;
}

// Turns the fraction v into the parameter's units and walks the keys until w lies before the next
// one. With keys 0, 10, 40 and w = 25 the first interval gives 2.5, so the search moves on and
// ends at index 1 with setting 0.5.
PoseSetting SettingFromKeys(const LoadedModel& model, const Rec<SequenceRecord>& seq, int axis,
                            const PoseParameterRecord& p, const Axis& a, float v) {
  const float w = (p.end - p.start) * v + p.start;
  PoseSetting out;
  // Each step reads one more key; a key outside the file ends the search.
  for (;;) {
    Result<float> key = model.PoseKey(seq, axis, out.index);
    Result<float> next = model.PoseKey(seq, axis, int64_t{out.index} + 1);
    if (!key || !next) break;
    out.setting = (w - *key) / (*next - *key);
    // The last interval starts at groupSize - 2; a value beyond the last key stops there and is
    // clamped to 1.
    if (out.index >= a.groupSize - 2 || out.setting <= 1.0f) break;
    ++out.index;
  }
  out.setting = Clamp01(out.setting);
  return out;
}

std::vector<float> ZeroPoseValues(const LoadedModel& model) {
  const int32_t count = model.Header().poseParameterCount;
  Result<RecordArray<PoseParameterRecord>> params = model.PoseParameters();
  return std::vector<float>(params && count > 0 ? static_cast<size_t>(count) : 0, 0.0f);
}

}  // namespace

PoseSetting SequencePoseSetting(const LoadedModel& model, std::span<const float> values,
                                const Rec<SequenceRecord>& sequence, int axis) {
  const Axis a = AxisOf(*sequence, axis);
  // An axis without a parameter stays at index 0 with setting 0, which puts all its weight on the
  // first cell.
  if (a.param == -1) return {};
  Result<RecordArray<PoseParameterRecord>> params = model.PoseParameters();
  if (!params || a.param < 0 || a.param >= params->size()) return {};
  const PoseParameterRecord p = *(*params)[a.param];
  const float v =
      WrapLooping(p, static_cast<size_t>(a.param) < values.size() ? values[a.param] : 0.0f);
  if (sequence->poseKeyOffset == 0) return SettingWithoutKeys(p, a, v);
  return SettingFromKeys(model, sequence, axis, p, a, v);
}

BlendAnimations SequenceBlendAnimations(const LoadedModel& model, std::span<const float> values,
                                        int sequence) {
  BlendAnimations out{};
  if (sequence < 0 || sequence >= model.Header().sequenceCount) return out;
  Result<Rec<SequenceRecord>> seq = model.Sequence(sequence);
  if (!seq) return out;
  const PoseSetting s0 = SequencePoseSetting(model, values, *seq, 0);
  const PoseSetting s1 = SequencePoseSetting(model, values, *seq, 1);
  const int64_t i0 = s0.index, i1 = s1.index;
  // The order of the cells must match that of the weights below. Settings of 0.25 and 0.5 give
  // 0.375, 0.125, 0.375 and 0.125, which add up to 1.
  const int64_t cells[4][2] = {{i0, i1}, {i0 + 1, i1}, {i0, i1 + 1}, {i0 + 1, i1 + 1}};
  const float weights[4] = {(1.0f - s0.setting) * (1.0f - s1.setting),
                            s0.setting * (1.0f - s1.setting), (1.0f - s0.setting) * s1.setting,
                            s0.setting * s1.setting};
  for (int k = 0; k < 4; ++k) {
    Result<int> animation = model.SequenceAnimation(*seq, cells[k][0], cells[k][1]);
    // One cell that cannot be read drops all four, even if its own weight is 0.
    if (!animation) return BlendAnimations{};
    out[k] = {*animation, weights[k]};
  }
  return out;
}

float SequenceFps(const LoadedModel& model, int sequence) {
  const std::vector<float> values = ZeroPoseValues(model);
  float fps = 0.0f;
  for (const BlendAnimation& blend : SequenceBlendAnimations(model, values, sequence)) {
    // A cell without weight is skipped before its animation is looked up, so an unreadable one
    // there does no harm.
    if (!(blend.weight > 0.0f)) continue;
    Result<Rec<AnimationRecord>> anim = model.Animation(blend.animation);
    // An animation that cannot be read adds nothing, and the other weights are not scaled up to
    // make up for it.
    if (anim) fps += blend.weight * (*anim)->fps;
  }
  return fps;
}

int SequenceLastFrame(const LoadedModel& model, int sequence) {
  const std::vector<float> values = ZeroPoseValues(model);
  float frames = 0.0f;
  for (const BlendAnimation& blend : SequenceBlendAnimations(model, values, sequence)) {
    if (!(blend.weight > 0.0f)) continue;
    Result<Rec<AnimationRecord>> anim = model.Animation(blend.animation);
    if (anim) frames += blend.weight * static_cast<float>((*anim)->frameCount);
  }
  // Turns a frame count into a last frame number: counts of 11 and 21 at equal weight give 16, so
  // frame 15. A count of 1 is left as it is and gives 1.
  if (frames > 1.0f) frames -= 1.0f;
  // The 0.01 is added to the stored sum without rounding the result to single precision first:
  // 10.99f + 0.01 is 10.9999998, frame 10, where a float sum would round up to 11.
  return TruncateToInt(static_cast<double>(frames) + 0.01);
}

}  // namespace kw
