// The output budget of a decompile job: all its files together (the QC included) may hold a
// fixed allowance plus a multiple of the bytes of the model's own files. Real models write
// 3-15 bytes per input byte; a damaged count (two billion frames, sixty thousand hit box sets
// over the same hit boxes) would write gigabytes from a small file. Writers refuse a record
// whose least output no longer fits, and every file of the job counts its bytes against the
// budget, so that nothing a model states takes the job past it.
#pragma once

#include <cstdint>
#include <string>

#include "common/Result.h"
#include "common/TextWriter.h"

namespace kw {

struct LoadedModel;

inline constexpr int64_t kOutputFixedBytes = int64_t{32} << 20;
inline constexpr int64_t kOutputBytesPerInputByte = 128;

struct OutputBudgetRule {
  int64_t fixedBytes = kOutputFixedBytes;
  int64_t bytesPerInputByte = kOutputBytesPerInputByte;
};

// The bytes of the files the job reads: model, strip, vertex and animation block files and the
// collision model (those that exist).
int64_t InputBytesOf(const LoadedModel& model, const std::string& collisionPath);
int64_t OutputBudgetBytes(int64_t inputBytes, const OutputBudgetRule& rule);

// The fewest bytes a line of an animation file takes: "time N" and a bone line.
inline constexpr int64_t kLeastTimeLine = 8;
inline constexpr int64_t kLeastBoneLine = 59;

// Ok when `leastBytes` more fit in what is left of the job's budget.
Status FitsOutputBudget(const ByteBudget& budget, int64_t leastBytes);

}  // namespace kw
