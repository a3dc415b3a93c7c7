// Run-length value streams and packed quaternions of compressed animations.
#include "decompiler/anim/AnimValue.h"

#include <cmath>

namespace kw {
namespace {

struct RunHeader {
  uint8_t storedCount;
  uint8_t runLength;
};
static_assert(sizeof(RunHeader) == 2);

constexpr int64_t kCellSize = 2;

float WFromRadicand(float radicand) {
  if (!(radicand > 0.0f)) return 0.0f;  // also catches a NaN radicand
  return static_cast<float>(std::sqrt(static_cast<double>(radicand)));
}

}  // namespace

float DecodeAnimValue(const ByteReader& image, int64_t streamPos, int frame, float scale,
                      DecodeFault* fault, AnimValueCursor* cursor) {
  if (streamPos < 0) return 0.0f;
  int64_t k = frame < 0 ? 0 : frame;
  int64_t run = streamPos;
  const uint8_t* imageData = image.bytes().data();
  if (cursor && cursor->image == imageData && cursor->stream == streamPos &&
      cursor->firstFrame <= k) {
    run = cursor->run;
    k -= cursor->firstFrame;
  }
  // The decoder reads a few words per value: a cursor, not a Result for each.
  ByteCursor read(image);
  RunHeader header;
  bool inside = read.ReadInto(run, header);
  // Each step moves at least one cell forward, so the walk ends at the end of the image at the
  // latest, whatever the frame number.
  while (inside && header.runLength <= k) {
    k -= header.runLength;
    run += (static_cast<int64_t>(header.storedCount) + 1) * kCellSize;
    inside = read.ReadInto(run, header);
    if (inside && header.runLength == 0) return 0.0f;
  }
  if (!inside) {
    if (fault) fault->Note(read.Error("animation value run"));
    return 0.0f;
  }
  if (cursor) *cursor = {imageData, streamPos, run, (frame < 0 ? 0 : frame) - k};
  // Cell k after the header, or the last stored cell for the rest of the run (with no stored
  // cells that is the header cell itself, read as a value).
  const int64_t cell = k < header.storedCount ? k : header.storedCount - 1;
  const int64_t valuePos = run + (cell + 1) * kCellSize;
  int16_t value;
  if (!read.ReadInto(valuePos, value)) {
    if (fault) fault->Note(read.Error("animation value"));
    return 0.0f;
  }
  return static_cast<float>(value) * scale;
}

Quaternion UnpackQuat48(uint16_t a, uint16_t b, uint16_t c) {
  Quaternion q;
  q.x = static_cast<float>(static_cast<int>(a) - 32768) * (1.0f / 32768.0f);
  q.y = static_cast<float>(static_cast<int>(b) - 32768) * (1.0f / 32768.0f);
  q.z = static_cast<float>(static_cast<int>(c & 0x7FFF) - 16384) * (1.0f / 16384.0f);
  q.w = WFromRadicand(1.0f - q.x * q.x - q.y * q.y - q.z * q.z);
  if (c & 0x8000) q.w = -q.w;
  return q;
}

Quaternion UnpackQuat64(uint64_t v) {
  // 1 / 1048576.5 rounded to single precision.
  constexpr float k = 9.536738616588991e-07f;
  auto axis = [v](int shift) {
    return static_cast<float>(static_cast<int64_t>((v >> shift) & 0x1FFFFF) - 1048576) * k;
  };
  Quaternion q;
  q.x = axis(0);
  q.y = axis(21);
  q.z = axis(42);
  q.w = WFromRadicand(1.0f - q.x * q.x - q.y * q.y - q.z * q.z);
  if (v >> 63) q.w = -q.w;
  return q;
}

}  // namespace kw
