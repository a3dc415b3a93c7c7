// Decoding of one bone's animation record. The data after the record header holds the rotation
// part first (a packed quaternion or a stream pointer), then the position part.
#include "decompiler/anim/BoneDecode.h"

#include "decompiler/format/Half.h"

namespace kw {
namespace {

// True when at least one bit of `flag` is set; the callers below pass one flag at a time.
bool Has(const Rec<BoneAnimRecord>& record, uint8_t flag) {
  return (record->flags & flag) != 0;
}

// Both decoders measure from here. Rotation data starts at this position, and position data
// follows whatever rotation data the flags announce.
int64_t DataPos(const Rec<BoneAnimRecord>& record) {
  return record.pos + kBoneAnimDataOffset;
}

// The three axis values of the streams of the pointer at pointerPos, each times its scale.
Vector3 DecodeStreams(const ByteReader& image, int64_t pointerPos, int frame, const Vec3f& scale,
                      DecodeFault* fault, AnimValueCursor* cursors) {
  Vector3 out;
  // Read through a cursor, not a Result: this runs for every bone of every frame.
  ByteCursor read(image);
  const auto pointer = read.Read<AnimValuePointer>(pointerPos);
  if (!read.ok()) {
    if (fault) fault->Note(read.Error("animation value pointer"));
    return out;
  }
  const Vector3 scales = ToVector(scale);
  for (int j = 0; j < 3; ++j) {
    const int16_t offset = pointer.offset[j];
    out[j] = DecodeAnimValue(image, offset > 0 ? pointerPos + offset : -1, frame, scales[j], fault,
                             cursors ? &cursors[j] : nullptr);
  }
  return out;
}

// Reads one packed value. On failure `out` is left untouched and the error goes to `fault` when
// there is one, so the callers return a default value instead of unpacking.
template <class T>
bool ReadPacked(const ByteReader& image, int64_t pos, const char* what, T* out,
                DecodeFault* fault) {
  Result<T> value = image.Read<T>(pos, what);
  if (!value) {
    if (fault) fault->Note(value.error());
    return false;
  }
  *out = *value;
  return true;
}

}  // namespace

Quaternion ToQuaternion(const Quat4f& q) {
  return {q.x, q.y, q.z, q.w};
}
Vector3 ToVector(const Vec3f& v) {
  return {v.x, v.y, v.z};
}

// The flags are tried in a fixed order: 48-bit packed, 64-bit packed, value streams, then no data.
// Packed values are returned as stored, without the bone's default added, whether or not the
// record is a delta.
Quaternion DecodeBoneRotation(const BoneRecord& bone, const ByteReader& image,
                              const Rec<BoneAnimRecord>& record, int frame, DecodeFault* fault,
                              BoneCursors* cursors) {
  const bool delta = Has(record, kBoneAnimDelta);
  if (Has(record, kBoneAnimRawRotation48)) {
    PackedQuat48 packed{};
    if (!ReadPacked(image, DataPos(record), "packed rotation", &packed, fault)) return Quaternion{};
    return UnpackQuat48(packed.a, packed.b, packed.c);
  }
  if (Has(record, kBoneAnimRawRotation64)) {
    PackedQuat64 packed{};
    if (!ReadPacked(image, DataPos(record), "packed rotation", &packed, fault)) return Quaternion{};
    return UnpackQuat64(packed.bits);
  }
  if (Has(record, kBoneAnimAnimRotation)) {
    EulerRadians angles = DecodeStreams(image, DataPos(record), frame, bone.rotationScale, fault,
                                        cursors ? cursors->data() : nullptr);
    // Stream values are offsets from the bone's default Euler angles: a stream value of 0.1 on a
    // default of 0.5 gives 0.6. In a delta record they are the whole result, so neither the
    // default nor the alignment is applied.
    if (!delta) {
      angles.x += bone.rotation.x;
      angles.y += bone.rotation.y;
      angles.z += bone.rotation.z;
    }
    Quaternion q = EulerRadiansToQuaternion(angles);
    if (!delta && (bone.flags & kBoneFlagAlignRotations))
      q = AlignQuaternion(ToQuaternion(bone.alignment), q);
    return q;
  }
  // With no rotation data, a delta means no change, hence the identity; otherwise the bone keeps
  // its default quaternion.
  return delta ? Quaternion{0, 0, 0, 1} : ToQuaternion(bone.quaternion);
}

Vector3 DecodeBonePosition(const BoneRecord& bone, const ByteReader& image,
                           const Rec<BoneAnimRecord>& record, int frame, DecodeFault* fault,
                           BoneCursors* cursors) {
  const bool delta = Has(record, kBoneAnimDelta);
  if (Has(record, kBoneAnimRawPosition)) {
    // A packed position follows the packed rotation, which takes 6 or 8 bytes: with only the
    // 48-bit flag set it starts at DataPos + 6, and with no packed rotation at DataPos itself.
    const int64_t pos = DataPos(record) + (Has(record, kBoneAnimRawRotation48) ? 6 : 0) +
                        (Has(record, kBoneAnimRawRotation64) ? 8 : 0);
    PackedVector48 packed{};
    if (!ReadPacked(image, pos, "packed position", &packed, fault)) return Vector3{};
    return {DecodeHalf(packed.x), DecodeHalf(packed.y), DecodeHalf(packed.z)};
  }
  if (Has(record, kBoneAnimAnimPosition)) {
    // The position's stream pointer comes after the rotation's, which takes 6 bytes (three 16-bit
    // offsets) and is present only when the rotation is animated too.
    const int64_t pointerPos = DataPos(record) + (Has(record, kBoneAnimAnimRotation) ? 6 : 0);
    // Cursors 0 to 2 belong to the rotation streams, so the position uses 3 to 5. Sharing one
    // between the two would mix the state of different streams.
    Vector3 value = DecodeStreams(image, pointerPos, frame, bone.positionScale, fault,
                                  cursors ? cursors->data() + 3 : nullptr);
    if (!delta) {
      value.x += bone.position.x;
      value.y += bone.position.y;
      value.z += bone.position.z;
    }
    return value;
  }
  return delta ? Vector3{} : ToVector(bone.position);
}

}  // namespace kw
