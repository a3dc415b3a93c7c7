// The SMD writers' float formatter (an exact integer path, printf's rounding) against
// std::to_chars and snprintf of the same value at "%.6f", over model-like floats: which is
// the fastest way to the same bytes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "decompiler/SmdNumbers.h"

namespace {

std::vector<float> ModelLikeFloats() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coordinate(-300.0f, 300.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<float> values;
  for (int i = 0; i < 4096; ++i) values.push_back(i % 2 ? coordinate(rng) : unit(rng));
  return values;
}

void FormatFixedFloatPath(benchmark::State& state) {
  const std::vector<float> values = ModelLikeFloats();
  char buffer[kw::kMaxFixedFloatChars];
  for (auto _ : state)
    for (float v : values) benchmark::DoNotOptimize(kw::FormatFixedFloat(buffer, v, 6));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// Lines of eight numbers written one after another, as the vertex lines are: only the write
// position links one number to the next.
void FormatSpacedNumberLines(benchmark::State& state) {
  const std::vector<float> values = ModelLikeFloats();
  char line[8 * (1 + kw::kMaxFixedFloatChars)];
  for (auto _ : state) {
    for (size_t i = 0; i + 8 <= values.size(); i += 8) {
      char* p = line;
      for (size_t k = 0; k < 8; ++k) p = kw::FormatSpacedNumber(p, values[i + k]);
      benchmark::DoNotOptimize(p);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void ToChars(benchmark::State& state) {
  const std::vector<float> values = ModelLikeFloats();
  char buffer[64];
  for (auto _ : state)
    for (float v : values)
      benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                                             std::chars_format::fixed, 6));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void Snprintf(benchmark::State& state) {
  const std::vector<float> values = ModelLikeFloats();
  char buffer[64];
  for (auto _ : state)
    for (float v : values)
      benchmark::DoNotOptimize(
          std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(v)));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

BENCHMARK(FormatFixedFloatPath);
BENCHMARK(FormatSpacedNumberLines);
BENCHMARK(ToChars);
BENCHMARK(Snprintf);

}  // namespace

BENCHMARK_MAIN();
