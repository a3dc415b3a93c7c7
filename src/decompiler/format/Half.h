// Half-precision values of the model files (vertex animation deltas, packed positions).
#pragma once

#include <cstdint>

namespace kw {

// Infinity decodes to +/-65504 (the largest finite half), not-a-number to 0, so no decoded value
// is ever infinite or NaN.
float DecodeHalf(uint16_t bits);

}  // namespace kw
