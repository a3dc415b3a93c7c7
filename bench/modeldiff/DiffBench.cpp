// Model diff speed: the wall time of a whole diff (both models loaded, every property compared)
// of the large benchmark model (about 60,000 triangles, 100 bones, 150 animations of 60 frames)
// against itself and against a copy with one vertex moved, and of the largest model of
// KW_SHARED_MODELS (default ../shared/models) against itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "BenchModel.h"
#include "modeldiff/ModelDiff.h"
#include "support/modelwriter/ModelWriter.h"

namespace {

namespace fs = std::filesystem;

struct Models {
  fs::path root;
  std::string a, same, moved;
};

const Models& Written() {
  static const Models models = [] {
    Models m;
    m.root = fs::temp_directory_path() / "kw-modeldiff-bench";
    fs::create_directories(m.root);
    kw::test::ModelDescription d = kw::bench::LargeModel();
    m.a = kw::test::WriteModel(d, (m.root / "a").string(), "large");
    m.same = kw::test::WriteModel(d, (m.root / "same").string(), "large");
    d.bodyParts[0].models[0].meshes[0].vertices[0].position.x += 5;
    m.moved = kw::test::WriteModel(d, (m.root / "moved").string(), "large");
    return m;
  }();
  return models;
}

void Diff(benchmark::State& state, const std::string& a, const std::string& b) {
  for (auto _ : state) {
    kw::Result<kw::DiffReport> report = kw::DiffModelFiles(a, b, {});
    if (!report) {
      state.SkipWithError(report.error().c_str());
      return;
    }
    state.counters["properties differing"] = static_cast<double>(report->DifferingCount());
    benchmark::DoNotOptimize(report->properties.data());
  }
}

void BM_LargeModelAgainstItself(benchmark::State& state) {
  Diff(state, Written().a, Written().same);
}
void BM_LargeModelWithAVertexMoved(benchmark::State& state) {
  Diff(state, Written().a, Written().moved);
}

void BM_LargestSharedModel(benchmark::State& state) {
  const char* env = std::getenv("KW_SHARED_MODELS");
  const fs::path folder = env ? env : KW_SHARED_MODELS_DEFAULT;
  std::error_code ec;
  fs::path largest;
  uintmax_t size = 0;
  if (fs::is_directory(folder, ec))
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
      if (e.path().extension() == ".mdl" && e.file_size(ec) > size) {
        size = e.file_size(ec);
        largest = e.path();
      }
  if (largest.empty()) {
    state.SkipWithError("no shared models (KW_SHARED_MODELS)");
    return;
  }
  state.SetLabel(largest.filename().string());
  Diff(state, largest.string(), largest.string());
}

BENCHMARK(BM_LargeModelAgainstItself)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeModelWithAVertexMoved)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargestSharedModel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
