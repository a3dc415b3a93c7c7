// The compressed per-axis value streams of an animation (runs of stored 16-bit values) and the
// packed rotations, read through the bounds-checked reader of the file image that holds them.
#pragma once

#include <cstdint>
#include <string>

#include "decompiler/format/ByteReader.h"
#include "decompiler/math/Math3d.h"

namespace kw {

// The first fault met while decoding (a read that would leave the file image). Decoding goes
// on with the value 0 so that a pose is always complete; the caller reports the message.
struct DecodeFault {
  std::string message;

  void Note(std::string text) {
    if (message.empty()) message = std::move(text);
  }
  bool Any() const { return !message.empty(); }
};

// Where the last lookup of a stream ended: the run that held its frame and the frame that run
// starts at. Frames decoded in rising order then walk on from there instead of from the start,
// so a long animation costs time in proportion to its frames, not to their square.
struct AnimValueCursor {
  const uint8_t* image = nullptr;
  int64_t stream = -1;
  int64_t run = -1;
  int64_t firstFrame = 0;
};

// The value of the stream starting at streamPos (negative: no stream) at frame, times scale.
// A run of length 0 after the first ends the stream: frames past it give 0. With a cursor the
// walk starts where the cursor's lookup of the same stream ended, when that lies at or before
// the frame; the result is the same either way.
float DecodeAnimValue(const ByteReader& image, int64_t streamPos, int frame, float scale,
                      DecodeFault* fault = nullptr, AnimValueCursor* cursor = nullptr);

// Packed rotations from their stored words. A radicand below 0 (x² + y² + z² > 1, which only a
// damaged file holds) is taken as 0, so w is 0 and never NaN.
Quaternion UnpackQuat48(uint16_t a, uint16_t b, uint16_t c);
Quaternion UnpackQuat64(uint64_t v);

}  // namespace kw
