// Throughput of the SMD tools on a generated reference SMD of about 200 MB (KW_BENCH_SMD_MB to
// change it): ReadSmdSummary and the material replacement against plain line-by-line reading of
// the same file. The file is written once into a scratch folder and removed at the end. After the
// Google Benchmark figures, each tool and its plain counterpart run by turns (A B A B): the SMD
// summary as `smd-info` makes it against a POSIX getline loop, the material replacement against a
// plain copy of the file through a temporary renamed over it; medians and ratios are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Format.h"
#include "common/ReplacingFile.h"
#include "common/TextWriter.h"
#include "smdtools/SmdInfo.h"
#include "smdtools/SmdMaterialReplace.h"
#include "smdtools/SmdSummary.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// A reference mesh as a compiler's exporter writes it: 60 bones, one frame, triangles over a
// few materials with weighted vertices, CRLF line ends.
void WriteReferenceSmd(const std::string& path, uint64_t targetBytes) {
  auto writer = TextWriter::Create(path);
  if (!writer) std::abort();
  TextWriter& out = **writer;
  out << "version 1\nnodes\n";
  for (int b = 0; b < 60; ++b) out.Printf("%3d \"bone_%02d\" %d\n", b, b, b - 1);
  out << "end\nskeleton\ntime 0\n";
  for (int b = 0; b < 60; ++b)
    out.Printf("%3d 1.250000 -0.500000 2.000000 0.000000 0.000000 0.000000\n", b);
  out << "end\ntriangles\n";
  const char* materials[] = {"skin", "metal", "metal_grate", "cloth"};
  std::string block;
  for (uint64_t t = 0; out.BytesWritten() < targetBytes; ++t) {
    block.clear();
    block += materials[(t / 500) % 4];
    block += '\n';
    for (int v = 0; v < 3; ++v) {
      AppendInt(block, (t + v) % 60);
      for (double value : {static_cast<double>(t) * 0.01, -1.5 + v, 3.25, 0.0, 0.707107, 0.707107,
                           0.25 * v, 0.5}) {
        block += ' ';
        AppendFixed(block, value);
      }
      block += " 2 ";
      AppendInt(block, (t + v) % 60);
      block += " 0.750000 ";
      AppendInt(block, (t + v + 1) % 60);
      block += " 0.250000\n";
    }
    out.Write(block);
  }
  out << "end\n";
  if (!out.Close()) std::abort();
}

class ReferenceFile {
 public:
  ReferenceFile() {
    std::string pattern = (fs::temp_directory_path() / "kwbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    path_ = (folder_ / "reference.smd").string();
    const char* mb = std::getenv("KW_BENCH_SMD_MB");
    WriteReferenceSmd(path_, (mb ? std::strtoull(mb, nullptr, 10) : 200) << 20);
    size_ = fs::file_size(path_);
  }
  ~ReferenceFile() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const std::string& path() const { return path_; }
  uint64_t size() const { return size_; }

 private:
  fs::path folder_;
  std::string path_;
  uint64_t size_ = 0;
};

const ReferenceFile& Reference() {
  static ReferenceFile file;
  return file;
}

void PlainLineReading(benchmark::State& state) {
  const ReferenceFile& file = Reference();
  for (auto _ : state) {
    std::FILE* in = std::fopen(file.path().c_str(), "rb");
    char line[500];
    uint64_t lines = 0;
    while (std::fgets(line, sizeof line, in)) ++lines;
    std::fclose(in);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

void SummaryReading(benchmark::State& state) {
  const ReferenceFile& file = Reference();
  for (auto _ : state) {
    std::FILE* in = std::fopen(file.path().c_str(), "rb");
    SmdSummary summary;
    if (!ReadSmdSummary(in, summary)) state.SkipWithError("the reference file did not read whole");
    std::fclose(in);
    benchmark::DoNotOptimize(summary.triangleCount);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

// Same-length names back and forth, so that every run rewrites a file of the same size.
void MaterialReplacement(benchmark::State& state) {
  const ReferenceFile& file = Reference();
  bool forth = true;
  for (auto _ : state) {
    SmdReplaceResult result =
        ReplaceInSmdFile(file.path(), forth ? "metal" : "steel", forth ? "steel" : "metal");
    if (result.failure != SmdReplaceFailure::None) state.SkipWithError(result.reason.c_str());
    forth = !forth;
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

// What a plain program does to read the file line by line.
uint64_t GetlineLoop(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  char* line = nullptr;
  size_t capacity = 0;
  uint64_t lines = 0;
  while (::getline(&line, &capacity, in) != -1) ++lines;
  std::free(line);
  std::fclose(in);
  return lines;
}

// What a plain program does to rewrite the file: a copy through a temporary renamed over it.
void PlainCopy(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  Result<ReplacingFile> out = ReplacingFile::Create(path);
  if (!in || !out) std::abort();
  std::vector<char> block(1 << 16);
  bool whole = true;
  for (size_t n; (n = std::fread(block.data(), 1, block.size(), in)) > 0;)
    whole = whole && std::fwrite(block.data(), 1, n, out->File()) == n;
  std::fclose(in);
  if (!out->Commit(whole)) std::abort();
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Alternate(const char* what, const std::function<void()>& tool, const char* plainName,
               const std::function<void()>& plain) {
  std::vector<double> a, b;
  for (int i = 0; i < 5; ++i) {
    a.push_back(Seconds(tool));
    b.push_back(Seconds(plain));
  }
  std::printf("%-22s %8.1f ms | %-16s %8.1f ms | ratio %.2f\n", what, Median(a) * 1e3, plainName,
              Median(b) * 1e3, Median(a) / Median(b));
}

void AlternatedFigures() {
  const ReferenceFile& file = Reference();
  std::printf("\n%.0f MB reference SMD, runs by turns, medians of 5:\n",
              static_cast<double>(file.size()) / 1e6);
  Alternate(
      "smd-info summary", [&] { benchmark::DoNotOptimize(DescribeReferenceSmd(file.path())); },
      "getline loop", [&] { benchmark::DoNotOptimize(GetlineLoop(file.path())); });
  bool forth = true;
  Alternate(
      "smd-replace",
      [&] {
        SmdReplaceResult r =
            ReplaceInSmdFile(file.path(), forth ? "metal" : "steel", forth ? "steel" : "metal");
        if (r.failure != SmdReplaceFailure::None) std::abort();
        forth = !forth;
      },
      "plain copy", [&] { PlainCopy(file.path()); });
}

BENCHMARK(PlainLineReading)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(SummaryReading)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(MaterialReplacement)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace kw

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kw::AlternatedFigures();
  return 0;
}
