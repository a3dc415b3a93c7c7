// Throughput of the SMD tools on a generated reference SMD of about 200 MB (KW_BENCH_SMD_MB to
// change it): ReadSmdSummary and the material replacement against plain line-by-line reading of
// the same file. The file is written once into a scratch folder and removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Format.h"
#include "common/TextWriter.h"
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
      for (double value : {t * 0.01, -1.5 + v, 3.25, 0.0, 0.707107, 0.707107, 0.25 * v, 0.5}) {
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

BENCHMARK(PlainLineReading)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(SummaryReading)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(MaterialReplacement)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace kw
