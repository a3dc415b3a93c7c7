// Encoding of per-bone animation data (records, packed rotations, value streams) and the small
// number encoders the tests use to state their inputs.
#include <bit>
#include <cmath>

#include "decompiler/format/AnimationData.h"
#include "support/modelwriter/Blob.h"
#include "support/modelwriter/ModelWriter.h"
#include "support/modelwriter/WriterInternals.h"

namespace kw::test {

// Encodes animation data for test models: EncodeBoneAnims writes a chain of bone records with
// packed or streamed rotation and position, and the small encoders turn floats into the packed
// forms. StreamOf cuts per-frame values into runs of at most 255, because a run's length is stored
// in a byte; 300 frames give runs of 255 and 45, and no frames give an empty stream. A record's
// streams follow its fixed part and are reached by 16-bit offsets, which limits how far away they
// may lie.
MdlStream StreamOf(const std::vector<int16_t>& perFrame) {
  MdlStream stream;
  for (size_t at = 0; at < perFrame.size(); at += 255) {
    size_t n = std::min<size_t>(255, perFrame.size() - at);
    MdlRun run;
    run.values.assign(perFrame.begin() + at, perFrame.begin() + at + n);
    run.runLength = static_cast<uint8_t>(n);
    stream.push_back(run);
  }
  return stream;
}

namespace {

void AppendStream(Blob& out, const MdlStream& stream) {
  for (const MdlRun& run : stream) {
    // The number of stored values and the run length are written separately, so a description can
    // give a run that is longer than its list of values.
    out.Append(AnimValueRun{static_cast<uint8_t>(run.values.size()), run.runLength});
    for (int16_t v : run.values) out.Append(v);
  }
}

// Appends the streams of a pointer and patches its offsets (counted from the pointer).
void AppendStreams(Blob& out, int64_t pointerPos, const MdlAxisStreams& axes) {
  for (int axis = 0; axis < 3; ++axis) {
    // An axis without a stream keeps its offset field untouched.
    if (!axes[axis]) continue;
    int64_t at = out.size();
    AppendStream(out, *axes[axis]);
    // The offset counts from the start of the three-offset pointer, not from the field itself: a
    // stream directly behind a lone 6-byte pointer gets 6 on whichever axis comes first.
    out.Put<int16_t>(pointerPos + 2 * axis, static_cast<int16_t>(at - pointerPos));
  }
}

// One BoneAnimRecord with its data; returns where it starts.
int64_t AppendBoneAnim(Blob& out, const MdlBoneAnim& b) {
  // extraFlags lets a test set bits that have no matching data in the description.
  uint8_t flags = b.extraFlags;
  if (b.rawPosition) flags |= kBoneAnimRawPosition;
  if (b.rawRotation48) flags |= kBoneAnimRawRotation48;
  if (b.positionStreams) flags |= kBoneAnimAnimPosition;
  if (b.rotationStreams) flags |= kBoneAnimAnimRotation;
  if (b.rawRotation64) flags |= kBoneAnimRawRotation64;
  // The zero nextOffset marks the last record until EncodeBoneAnims links another one behind it.
  const int64_t record = out.Append(BoneAnimRecord{b.bone, flags, 0});
  const int64_t data = record + kBoneAnimDataOffset;
  // The fixed part: the rotation first, then the position, at the places the reader looks.
  int64_t fixedEnd = data;
  // Grows the fixed part only by what is still lacking: with 6 bytes of rotation reserved, 6 bytes
  // of position at data + 6 add 6 more. Reserve extends the end of the blob, so no stream may be
  // appended before the last call.
  auto reserveAt = [&](int64_t at, int64_t bytes) {
    if (at + bytes > fixedEnd) {
      out.Reserve(at + bytes - fixedEnd);
      fixedEnd = at + bytes;
    }
  };
  int64_t rotationPointer = -1, positionPointer = -1;
  if (b.rawRotation48) {
    reserveAt(data, 6);
    out.Put(data,
            PackedQuat48{(*b.rawRotation48)[0], (*b.rawRotation48)[1], (*b.rawRotation48)[2]});
  } else if (b.rawRotation64) {
    reserveAt(data, 8);
    out.Put(data, PackedQuat64{*b.rawRotation64});
  } else if (b.rotationStreams) {
    reserveAt(data, 6);
    rotationPointer = data;
  }
  if (b.rawPosition) {
    int64_t at = data + (b.rawRotation48 ? 6 : 0) + (b.rawRotation64 ? 8 : 0);
    reserveAt(at, 6);
    out.Put(at, PackedVector48{(*b.rawPosition)[0], (*b.rawPosition)[1], (*b.rawPosition)[2]});
  }
  if (b.positionStreams) {
    int64_t at = data + (b.rotationStreams ? 6 : 0);
    reserveAt(at, 6);
    positionPointer = at;
  }
  // Both pointers must be reserved by now, as the streams go behind the whole fixed part.
  if (rotationPointer >= 0) AppendStreams(out, rotationPointer, *b.rotationStreams);
  if (positionPointer >= 0) AppendStreams(out, positionPointer, *b.positionStreams);
  return record;
}

}  // namespace

std::vector<uint8_t> EncodeBoneAnims(const std::vector<MdlBoneAnim>& bones) {
  Blob out;
  if (bones.empty()) {
    out.Append(BoneAnimRecord{255, 0, 0});  // a record for no bone: every bone keeps its default
    return out.bytes();
  }
  int64_t previous = -1;
  for (const MdlBoneAnim& b : bones) {
    int64_t at = AppendBoneAnim(out, b);
    // The distance to the next record is known only once that record is appended, so it is patched
    // into the previous one.
    if (previous >= 0)
      out.Put<int16_t>(previous + offsetof(BoneAnimRecord, nextOffset),
                       static_cast<int16_t>(at - previous));
    previous = at;
  }
  return out.bytes();
}

uint16_t EncodeHalf(float value) {
  uint32_t bits = std::bit_cast<uint32_t>(value);
  uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
  float magnitude = std::fabs(value);
  if (magnitude == 0.0f) return sign;
  // Larger values and infinity become 0x7BFF, the largest finite half.
  if (magnitude >= 65504.0f) return static_cast<uint16_t>(sign | 0x7BFF);
  if (magnitude < 6.103515625e-05f) {  // subnormal: mantissa / 1024 x 2^-14
    // Counts steps of 2^-24. Rounding up to 1024 gives 0x0400, which is the smallest normal half,
    // so no carry step is needed.
    return static_cast<uint16_t>(
        sign | static_cast<uint16_t>(std::lround(magnitude / 5.9604644775390625e-08f)));
  }
  // Moves the exponent from bias 127 to bias 15. For 1.5 the exponent is 15 and the mantissa
  // 0x200, giving 0x3E00.
  int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127 + 15;
  uint32_t mantissa = (bits & 0x7FFFFFu) + 0x1000u;  // round to nearest
  // Rounding overflowed the mantissa, so the value is the next power of two.
  if (mantissa & 0x800000u) {
    mantissa = 0;
    ++exponent;
  }
  return static_cast<uint16_t>(sign | (exponent << 10) | (mantissa >> 13));
}

// x and y take 16 bits around 32768, z takes 15 bits around 16384, and the top bit of the third
// word is the sign of w. 0.5 becomes 49152 in x and 24576 in z. Components must stay below 1,
// since 1.0 wraps to 0.
std::array<uint16_t, 3> PackQuat48(float x, float y, float z, bool negativeW) {
  auto a = static_cast<uint16_t>(std::lround(x * 32768.0f) + 32768);
  auto b = static_cast<uint16_t>(std::lround(y * 32768.0f) + 32768);
  auto c = static_cast<uint16_t>((std::lround(z * 16384.0f) + 16384) & 0x7FFF);
  if (negativeW) c |= 0x8000;
  return {a, b, c};
}

// Packs three 21-bit parts at bits 0, 21 and 42, with the sign of w in bit 63. Zero becomes
// 1048576 and 0.5 becomes 1572864.
uint64_t PackQuat64(float x, float y, float z, bool negativeW) {
  auto part = [](float v) {
    return static_cast<uint64_t>(std::llround(v * 1048576.5) + 1048576) & 0x1FFFFFu;
  };
  uint64_t bits = part(x) | (part(y) << 21) | (part(z) << 42);
  if (negativeW) bits |= uint64_t{1} << 63;
  return bits;
}

StudioVertex MakeVertex(Vec3f position, Vec3f normal, float u, float v,
                        std::vector<std::pair<int, float>> links) {
  StudioVertex vertex{};
  vertex.position = position;
  vertex.normal = normal;
  vertex.texCoord[0] = u;
  vertex.texCoord[1] = v;
  // Links after the third are dropped; the remaining weights are stored as given, without
  // rescaling.
  vertex.boneCount = static_cast<uint8_t>(std::min<size_t>(links.size(), 3));
  for (size_t i = 0; i < vertex.boneCount; ++i) {
    vertex.bone[i] = static_cast<int8_t>(links[i].first);
    vertex.weight[i] = links[i].second;
  }
  return vertex;
}

}  // namespace kw::test
