// Decompile speed: the large benchmark model is decompiled into a scratch folder; the figures are
// the wall time, the megabytes written and MB/s, beside the MB/s of a plain buffered write loop of
// the same byte count (the machine's limit for this job), and the job's peak memory over the
// process before it. With KW_BENCH_KEEP_OUTPUT set to a folder, the last decompile's files are
// copied there, so the output can be compared across changes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchModel.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/output/JobLog.h"
#include "support/modelwriter/ModelWriter.h"

namespace {

namespace fs = std::filesystem;

class SilentPrompts : public kw::Prompts {
 public:
  kw::PromptAnswer Show(std::string_view text, std::string_view title, kw::PromptIcon,
                        kw::PromptButtons) override {
    std::fprintf(stderr, "%.*s: %.*s\n", int(title.size()), title.data(), int(text.size()),
                 text.data());
    return kw::PromptAnswer::Ok;
  }
};

struct Scratch {
  fs::path root;
  std::string mdlPath;
  std::string meshesOnlyPath;      // the same model without animations and sequences
  std::string animationsOnlyPath;  // the same model without body parts
  uint64_t inputBytes = 0;
  Scratch() {
    root = fs::temp_directory_path() / ("kw-decompile-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "model");
    fs::create_directories(root / "meshes");
    fs::create_directories(root / "animations");
    kw::test::ModelDescription d = kw::bench::LargeModel();
    mdlPath = kw::test::WriteModel(d, (root / "model").string(), "large");
    kw::test::ModelDescription animations = d;
    animations.bodyParts.clear();
    animationsOnlyPath = kw::test::WriteModel(animations, (root / "animations").string(), "large");
    for (const auto& e : fs::directory_iterator(root / "model")) inputBytes += e.file_size();
    d.animations.clear();
    d.sequences.clear();
    meshesOnlyPath = kw::test::WriteModel(d, (root / "meshes").string(), "large");
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Scratch& Input() {
  static Scratch scratch;
  return scratch;
}

uint64_t FolderBytes(const fs::path& folder) {
  uint64_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

// Resident memory figures of this process, in kB ("VmHWM", "VmRSS").
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size() + 1));
  return -1;
}
// Lets VmHWM start again from the current resident size (Linux 4.0 and later).
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

uint64_t g_bytesWritten = 0;
double g_decompileMBps = 0, g_plainMBps = 0, g_decompileSeconds = 0;
long g_peakOverBaselineKb = -1;

void BM_Decompile(benchmark::State& state) {
  Scratch& input = Input();
  fs::path out = input.root / "out";
  double seconds = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    long baseline = StatusKb("VmRSS:");
    ResetPeakMemory();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    kw::JobLog log;
    SilentPrompts prompts;
    kw::DecompileJobResult r = kw::RunDecompileJob({input.mdlPath, out.string(), 0}, log, prompts);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
    state.PauseTiming();
    if (!r.Succeeded()) state.SkipWithError("the decompile did not complete");
    long peak = StatusKb("VmHWM:");
    if (peak >= 0 && baseline >= 0)
      g_peakOverBaselineKb = std::max(g_peakOverBaselineKb, peak - baseline);
    g_bytesWritten = FolderBytes(out);
    state.ResumeTiming();
  }
  if (const char* keep = std::getenv("KW_BENCH_KEEP_OUTPUT"); keep && *keep)
    fs::copy(out, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  g_decompileSeconds = seconds / runs;
  g_decompileMBps = static_cast<double>(g_bytesWritten) / 1e6 / g_decompileSeconds;
  state.counters["MB_written"] = static_cast<double>(g_bytesWritten) / 1e6;
  state.counters["MB/s"] = g_decompileMBps;
  state.counters["input_MB"] = static_cast<double>(input.inputBytes) / 1e6;
  state.counters["peak_MB_over_start"] = static_cast<double>(g_peakOverBaselineKb) / 1024.0;
}
BENCHMARK(BM_Decompile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A part of the model alone, for attributing time.
void DecompilePart(benchmark::State& state, const std::string& mdlPath, const char* folder) {
  fs::path out = Input().root / folder;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    fs::create_directories(out);
    state.ResumeTiming();
    kw::JobLog log;
    SilentPrompts prompts;
    kw::RunDecompileJob({mdlPath, out.string(), 0}, log, prompts);
  }
  double mb = static_cast<double>(FolderBytes(out)) / 1e6;
  state.counters["MB_written"] = mb;
  state.counters["MB/s"] =
      benchmark::Counter(mb * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The meshes and flexes (the part of the job before the animations).
void BM_DecompileMeshesOnly(benchmark::State& state) {
  DecompilePart(state, Input().meshesOnlyPath, "out-meshes");
}
BENCHMARK(BM_DecompileMeshesOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// The animation files and the QC's sequences.
void BM_DecompileAnimationsOnly(benchmark::State& state) {
  DecompilePart(state, Input().animationsOnlyPath, "out-animations");
}
BENCHMARK(BM_DecompileAnimationsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same byte count through a plain buffered write loop: 64 KiB blocks of text through stdio.
void BM_PlainBufferedWrite(benchmark::State& state) {
  Scratch& input = Input();
  uint64_t bytes = g_bytesWritten ? g_bytesWritten : 100'000'000;
  std::string block(64 * 1024, 'x');
  for (size_t i = 79; i < block.size(); i += 80) block[i] = '\n';
  fs::path file = input.root / "plain.txt";
  double seconds = 0;
  int runs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    for (uint64_t left = bytes; left > 0;) {
      size_t n = left < block.size() ? size_t(left) : block.size();
      std::fwrite(block.data(), 1, n, f);
      left -= n;
    }
    std::fclose(f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  g_plainMBps = static_cast<double>(bytes) / 1e6 / (seconds / runs);
  state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
  state.counters["MB/s"] = g_plainMBps;
  fs::remove(file);
}
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_decompileMBps > 0 && g_plainMBps > 0) {
    double inputMB = static_cast<double>(Input().inputBytes) / 1e6;
    std::printf(
        "\ndecompile: %.3f s wall, %.1f MB written, %.1f MB/s; plain buffered write %.1f MB/s; "
        "ratio %.2f (goal >= 0.33)\n"
        "memory: input files %.1f MB, peak resident growth during the job %.1f MB (goal <= input + "
        "64 MB = %.1f MB)\n",
        g_decompileSeconds, static_cast<double>(g_bytesWritten) / 1e6, g_decompileMBps, g_plainMBps,
        g_decompileMBps / g_plainMBps, inputMB, static_cast<double>(g_peakOverBaselineKb) / 1024.0,
        inputMB + 64);
  }
  return 0;
}
