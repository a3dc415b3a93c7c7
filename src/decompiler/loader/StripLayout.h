// Choosing the strip group stride of a strip file: files of the same model version exist with
// both the 25-byte and the 33-byte layout, so the layout is chosen by which one reads soundly.
#pragma once

#include <cstdint>
#include <string>

#include "common/Result.h"
#include "decompiler/format/ByteReader.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

// Walks every body part, model, level, mesh, strip group and strip of the strip file with the
// given strip group stride and reports the first count, offset or index that does not fit.
Status CheckStripLayout(const ByteReader& strip, const StripFileHeader& header,
                        int32_t bodyPartCount, int64_t stripGroupStride);

// The stride that reads consistently, preferring 33 bytes for model version 49 and 25 for the
// others when both do; when neither does, the preferred one with the problem it has.
StripGroupLayout ChooseStripGroupLayout(const ByteReader& strip, const StripFileHeader& header,
                                        int32_t bodyPartCount, int32_t modelVersion);

}  // namespace kw
