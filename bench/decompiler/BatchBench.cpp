// Whole-program batch decompile against `cp -r` of the output it writes. For a batch over the
// shared models and the corpus (both folders in one call), on tmpfs (/dev/shm) and on the disk of
// the build folder, runs by turns (A B A B ...):
//   A  `kilnworks decompile MODELS CORPUS -o OUT` (every usable core);
//   B  `cp -r` of A's output into a fresh folder of the same file system;
// and once per pair on tmpfs
//   C  the same batch at `--jobs 1`, for its CPU time.
// Then each shared model alone (`kilnworks decompile X.mdl -o OUT`) against `cp -r` of its
// output. Prints medians, every pair's ratio, their spread, the CPU seconds of A and C, the
// batch's peak resident memory beside 64 MB + the largest model's files x the models in flight,
// the load average, and the start of the program beside that of `true`. Figures only, no verdict.
//
//   decompile_batch_bench [--pairs N]
// Environment: KW_SHARED_MODELS, KILNWORKS_CORPUS, KW_BENCH_DISK, KW_KILNWORKS.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;
  long maxRssKb = 0;
  int status = -1;
};

ChildRun Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxRssKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Env(const char* name, const std::string& fallback = {}) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

uint64_t BytesUnder(const fs::path& folder) {
  uint64_t bytes = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) bytes += e.file_size(ec);
  return bytes;
}

// The largest model's files: its .mdl and every file beside it of the same stem.
uint64_t LargestModelFiles(const std::vector<std::string>& roots, size_t& models) {
  uint64_t largest = 0;
  for (const std::string& root : roots) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (!e.is_regular_file(ec) || ext != ".mdl") continue;
      ++models;
      const std::string stem = e.path().stem().string();
      uint64_t bytes = 0;
      for (const auto& f : fs::directory_iterator(e.path().parent_path(), ec)) {
        const std::string name = f.path().filename().string();
        if (f.is_regular_file(ec) && name.rfind(stem + ".", 0) == 0) bytes += f.file_size(ec);
      }
      largest = std::max(largest, bytes);
    }
  }
  return largest;
}

struct PairFigures {
  std::vector<double> a, b, ratios;
  std::vector<double> cpu, cpuJobs1;
  long peakKb = 0;
};

void PrintPairs(const char* label, const PairFigures& f) {
  std::printf("  %-22s decompile %8.1f ms  cp -r %8.1f ms  ratio %.2f (pairs %.2f-%.2f:", label,
              Median(f.a) * 1e3, Median(f.b) * 1e3, Median(f.ratios),
              *std::min_element(f.ratios.begin(), f.ratios.end()),
              *std::max_element(f.ratios.begin(), f.ratios.end()));
  for (double r : f.ratios) std::printf(" %.2f", r);
  std::printf(")\n");
}

PairFigures RunPairs(const std::vector<std::string>& decompile, const fs::path& scratch, int pairs,
                     bool jobsOne) {
  PairFigures f;
  const fs::path out = scratch / "out", copy = scratch / "copy";
  for (int i = 0; i < pairs; ++i) {
    fs::remove_all(out);
    std::vector<std::string> argv = decompile;
    argv.push_back("-o");
    argv.push_back(out.string());
    const ChildRun a = Spawn(argv);
    if (a.status > 1) std::fprintf(stderr, "decompile exited with %d\n", a.status);
    fs::remove_all(copy);
    const ChildRun b = Spawn({"cp", "-r", out.string(), copy.string()});
    f.a.push_back(a.seconds);
    f.b.push_back(b.seconds);
    f.ratios.push_back(a.seconds / b.seconds);
    f.cpu.push_back(a.cpuSeconds);
    f.peakKb = std::max(f.peakKb, a.maxRssKb);
    if (jobsOne) {
      fs::remove_all(out);
      argv.push_back("--jobs");
      argv.push_back("1");
      f.cpuJobs1.push_back(Spawn(argv).cpuSeconds);
    }
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--pairs") pairs = std::max(1, std::atoi(argv[++i]));
  const std::string kilnworks = Env("KW_KILNWORKS", KW_KILNWORKS_BINARY);
  const std::string models = Env("KW_SHARED_MODELS", KW_SHARED_MODELS_DEFAULT);
  const std::string corpus = Env("KILNWORKS_CORPUS");
  std::vector<std::string> roots;
  if (fs::is_directory(models)) roots.push_back(models);
  if (!corpus.empty() && fs::is_directory(corpus)) roots.push_back(corpus);
  if (roots.empty()) {
    std::printf("neither KW_SHARED_MODELS nor KILNWORKS_CORPUS names a folder: nothing to run\n");
    return 0;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  size_t modelCount = 0;
  const uint64_t largest = LargestModelFiles(roots, modelCount);
  std::printf("cores %u, load average %.1f at the start; %d pairs per figure; %zu models\n", cores,
              LoadAverage(), pairs, modelCount);

  // What every model's figure holds before any work: the program's start (its libraries) and
  // the start of a process that loads nothing but the C library.
  std::vector<double> start, bare;
  for (int i = 0; i < 4 * pairs; ++i) {
    start.push_back(Spawn({kilnworks, "--version"}).seconds);
    bare.push_back(Spawn({"true"}).seconds);
  }
  std::printf("process start: kilnworks --version %.2f ms, true %.2f ms (medians of %d)\n",
              Median(start) * 1e3, Median(bare) * 1e3, 4 * pairs);

  std::vector<std::string> batch = {kilnworks, "decompile"};
  batch.insert(batch.end(), roots.begin(), roots.end());
  const struct {
    const char* name;
    fs::path root;
  } places[] = {{"tmpfs", "/dev/shm"}, {"disk", Env("KW_BENCH_DISK", KW_BENCH_DISK_DEFAULT)}};
  for (const auto& place : places) {
    const fs::path scratch = place.root / ("kw-batch-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const bool tmpfs = std::string(place.name) == "tmpfs";
    const PairFigures f = RunPairs(batch, scratch, pairs, tmpfs);
    std::printf("%s: batch of every model, output %.1f MB\n", place.name,
                double(BytesUnder(scratch / "out")) / 1e6);
    PrintPairs("batch", f);
    if (tmpfs) {
      std::vector<double> cpuRatios;
      for (size_t i = 0; i < f.cpu.size(); ++i) cpuRatios.push_back(f.cpu[i] / f.cpuJobs1[i]);
      std::printf("  CPU: batch %.2f s, --jobs 1 %.2f s, ratio %.2f (pairs %.2f-%.2f)\n",
                  Median(f.cpu), Median(f.cpuJobs1), Median(cpuRatios),
                  *std::min_element(cpuRatios.begin(), cpuRatios.end()),
                  *std::max_element(cpuRatios.begin(), cpuRatios.end()));
      const size_t inFlight = std::min<size_t>(cores, modelCount);
      std::printf("  peak resident %.1f MB; bound 64 MB + %.1f MB x %zu in flight = %.1f MB\n",
                  double(f.peakKb) / 1024, double(largest) / 1048576.0, inFlight,
                  64 + double(largest) * double(inFlight) / 1048576.0);
    }
    if (fs::is_directory(models)) {
      for (const auto& e : fs::recursive_directory_iterator(models)) {
        if (e.path().extension() != ".mdl") continue;
        const PairFigures one =
            RunPairs({kilnworks, "decompile", e.path().string()}, scratch, pairs, false);
        const std::string name = e.path().parent_path().filename().string();
        char label[64];
        std::snprintf(label, sizeof label, "%.14s %.1fMB", name.c_str(),
                      double(BytesUnder(scratch / "out")) / 1e6);
        PrintPairs(label, one);
      }
    }
    fs::remove_all(scratch);
  }
  std::printf("load average %.1f at the end\n", LoadAverage());
  return 0;
}
