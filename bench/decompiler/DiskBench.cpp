// Whole-process decompile against the disk. For each model (a generated one whose sequences share
// animations, and every model of the shared models folder when there is one), on tmpfs and on the
// disk of the build folder, runs by turns (A B A B ...):
//   A  `kilnworks decompile MODEL -o OUT` as a child process;
//   B  a raw write of the same files with the same bytes into a folder of the same file system,
//      each through a temporary renamed over the file of the run before, as the decompile does,
//      as a process of its own (`decompile_raw_writer`, reading a copy of the files kept on
//      tmpfs, the way `dd` would): it pays a process start and the reading of its input, as the
//      decompile does;
//   C  the same raw write from memory in this process: no start and nothing read, so its ratio
//      charges the decompile with both.
// Prints the median of each, their ratios (B is the one the goals are stated against) and the
// ratio of every A/B pair; the decompile's peak
// resident memory beside the model's input files; then a small model against
// `kilnworks --version`. Figures only, no verdict.
//
//   decompile_disk_bench [--pairs N] [--jobs N] [--only NAME]
//   decompile_disk_bench --write-model DIR   (writes the generated model there and ends)
// Environment: KW_SHARED_MODELS (the models folder), KW_BENCH_DISK (a folder on the disk),
// KW_KILNWORKS (the program), KW_RAW_WRITER (the raw writer).
#include <fcntl.h>
#include <sched.h>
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
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "BenchModel.h"
#include "common/ReplacingFile.h"
#include "support/modelwriter/ModelWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ChildRun {
  double seconds = 0;
  long maxRssKb = 0;
  int status = -1;
};

// Spawns the program with its output to /dev/null and reaps it; the wall time from spawn to
// reaping and the child's peak resident size.
ChildRun SpawnAndReap(const std::vector<std::string>& argv) {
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
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.maxRssKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// A child's peak resident size starts from that of the process it was spawned from (the kernel
// keeps the larger of the two over exec), and this process holds the output of the biggest
// model in memory. So the programs are started by a launcher forked while this process is
// still small; it takes argument lists over a pipe and answers with the figures.
class Launcher {
 public:
  Launcher() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      Serve(toChild[0], fromChild[1]);
      _exit(0);
    }
    close(toChild[0]);
    close(fromChild[1]);
    out_ = toChild[1];
    in_ = fromChild[0];
  }
  ~Launcher() {
    close(out_);
    close(in_);
    waitpid(pid_, nullptr, 0);
  }
  ChildRun Run(const std::vector<std::string>& argv) {
    std::string message;
    for (const std::string& a : argv) message += a + '\0';
    const uint32_t size = static_cast<uint32_t>(message.size());
    if (!WriteAll(out_, &size, sizeof size) || !WriteAll(out_, message.data(), size)) std::abort();
    ChildRun run;
    if (!ReadAll(in_, &run, sizeof run)) std::abort();
    return run;
  }

 private:
  static bool WriteAll(int fd, const void* data, size_t n) {
    for (auto p = static_cast<const char*>(data); n > 0;) {
      const ssize_t w = write(fd, p, n);
      if (w <= 0) return false;
      p += w;
      n -= size_t(w);
    }
    return true;
  }
  static bool ReadAll(int fd, void* data, size_t n) {
    for (auto p = static_cast<char*>(data); n > 0;) {
      const ssize_t r = read(fd, p, n);
      if (r <= 0) return false;
      p += r;
      n -= size_t(r);
    }
    return true;
  }
  static void Serve(int in, int out) {
    for (uint32_t size = 0; ReadAll(in, &size, sizeof size);) {
      std::string message(size, '\0');
      if (!ReadAll(in, message.data(), size)) return;
      std::vector<std::string> argv;
      for (size_t at = 0; at < message.size();) {
        const size_t end = message.find('\0', at);
        argv.push_back(message.substr(at, end - at));
        at = end + 1;
      }
      const ChildRun run = SpawnAndReap(argv);
      if (!WriteAll(out, &run, sizeof run)) return;
    }
  }
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
};

Launcher* g_launcher = nullptr;

ChildRun RunChild(const std::vector<std::string>& argv) {
  return g_launcher->Run(argv);
}

struct OutputFile {
  std::string relative;
  std::string bytes;
};

std::vector<OutputFile> ReadFolder(const fs::path& folder, uint64_t& total) {
  std::vector<OutputFile> files;
  total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    OutputFile f{fs::relative(e.path(), folder).string(),
                 std::string(std::istreambuf_iterator<char>(in), {})};
    total += f.bytes.size();
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(),
            [](const OutputFile& a, const OutputFile& b) { return a.relative < b.relative; });
  return files;
}

// The raw write: every file through a temporary of its own, renamed over the one before.
double RawWrite(const std::vector<OutputFile>& files, const fs::path& folder) {
  const auto start = Clock::now();
  for (const OutputFile& f : files) {
    const fs::path path = folder / f.relative;
    kw::Result<kw::ReplacingFile> file = kw::ReplacingFile::Create(path.string());
    if (!file) {
      std::fprintf(stderr, "raw write: %s\n", file.error().c_str());
      std::exit(1);
    }
    const bool whole =
        std::fwrite(f.bytes.data(), 1, f.bytes.size(), file->File()) == f.bytes.size();
    if (!file->Commit(whole)) std::exit(1);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Model {
  std::string name;
  fs::path mdl;
  uint64_t inputBytes = 0;
};

// The model's own files: those beside the .mdl that share its stem.
uint64_t InputBytes(const fs::path& mdl) {
  uint64_t total = 0;
  const std::string stem = mdl.stem().string();
  for (const auto& e : fs::directory_iterator(mdl.parent_path())) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind(stem + ".", 0) == 0) total += e.file_size();
  }
  return total;
}

struct Settings {
  std::string kilnworks;
  std::string rawWriter;
  int pairs = 5;
  std::string jobs;
  std::string only;
};

std::vector<std::string> DecompileArgs(const Settings& s, const fs::path& mdl,
                                       const fs::path& out) {
  std::vector<std::string> args{s.kilnworks, "decompile", mdl.string(), "-o", out.string()};
  if (!s.jobs.empty()) args.insert(args.end(), {"--jobs", s.jobs});
  return args;
}

struct Measured {
  double decompile = 0, raw = 0, rawInProcess = 0;
  uint64_t outputBytes = 0;
  long peakKb = 0;
};

// `stash` (on tmpfs) keeps the raw writer's input: the decompile's files as first written.
std::optional<Measured> MeasureOn(const Settings& s, const Model& m, const fs::path& root,
                                  const fs::path& stash) {
  const fs::path out = root / ("out-" + m.name), raw = root / ("raw-" + m.name),
                 rawInProcess = root / ("raw-in-process-" + m.name);
  for (const fs::path& p : {out, raw, rawInProcess, stash}) fs::remove_all(p);
  fs::create_directories(out);
  if (RunChild(DecompileArgs(s, m.mdl, out)).status < 0) return std::nullopt;
  Measured r;
  std::vector<OutputFile> files = ReadFolder(out, r.outputBytes);
  fs::copy(out, stash, fs::copy_options::recursive);
  for (const OutputFile& f : files)
    fs::create_directories((rawInProcess / f.relative).parent_path());
  const std::vector<std::string> rawArgs{s.rawWriter, stash.string(), raw.string()};
  if (RunChild(rawArgs).status != 0) return std::nullopt;
  RawWrite(files, rawInProcess);
  std::vector<double> a, b, c, pair;
  for (int i = 0; i < s.pairs; ++i) {
    ChildRun run = RunChild(DecompileArgs(s, m.mdl, out));
    a.push_back(run.seconds);
    r.peakKb = std::max(r.peakKb, run.maxRssKb);
    b.push_back(RunChild(rawArgs).seconds);
    c.push_back(RawWrite(files, rawInProcess));
    pair.push_back(a.back() / b.back());
  }
  r.decompile = Median(a);
  r.raw = Median(b);
  r.rawInProcess = Median(c);
  std::printf("    pairs (decompile / raw writer process):");
  for (double p : pair) std::printf(" %.2f", p);
  std::printf("\n");
  for (const fs::path& p : {out, raw, rawInProcess, stash}) fs::remove_all(p);
  return r;
}

std::string Env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  Launcher launcher;
  g_launcher = &launcher;
  Settings s;
  s.kilnworks = Env("KW_KILNWORKS", KW_KILNWORKS_BINARY);
  s.rawWriter = Env("KW_RAW_WRITER", KW_RAW_WRITER_BINARY);
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--pairs")
      s.pairs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--jobs")
      s.jobs = argv[i + 1];
    else if (a == "--only")
      s.only = argv[i + 1];
    else if (a == "--write-model") {
      std::printf(
          "%s\n",
          kw::test::WriteModel(kw::bench::SharedAnimationModel(), argv[i + 1], "shared").c_str());
      return 0;
    }
  }
  const fs::path tmpfs = fs::path("/dev/shm") / ("kw-disk-bench-" + std::to_string(getpid()));
  const fs::path disk = fs::path(Env("KW_BENCH_DISK", KW_BENCH_DISK_DEFAULT)) /
                        ("kw-disk-bench-" + std::to_string(getpid()));
  fs::create_directories(tmpfs / "model");
  fs::create_directories(disk);

  std::vector<Model> models;
  {
    Model generated{"generated_shared", kw::test::WriteModel(kw::bench::SharedAnimationModel(),
                                                             (tmpfs / "model").string(), "shared")};
    generated.inputBytes = InputBytes(generated.mdl);
    models.push_back(generated);
  }
  const fs::path shared = Env("KW_SHARED_MODELS", KW_SHARED_MODELS_DEFAULT);
  if (fs::is_directory(shared)) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(shared))
      if (e.is_regular_file() && e.path().extension() == ".mdl") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    for (const fs::path& mdl : found)
      models.push_back({mdl.parent_path().filename().string(), mdl, InputBytes(mdl)});
  } else {
    std::printf("shared models: %s is not there; only the generated model is measured\n",
                shared.c_str());
  }

  const ChildRun version = RunChild({s.kilnworks, "--version"});
  std::printf(
      "cores online %ld, in this process's affinity mask %d; %d pairs per figure%s%s\n",
      sysconf(_SC_NPROCESSORS_ONLN),
      [] {
        cpu_set_t set;
        return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
      }(),
      s.pairs, s.jobs.empty() ? "" : ", --jobs ", s.jobs.c_str());
  std::printf("kilnworks --version: peak resident %.1f MB\n\n",
              static_cast<double>(version.maxRssKb) / 1024.0);
  std::printf(
      "raw: the raw writer as a process (the goals' figure); in-proc: the same write from "
      "this process's memory\n");
  std::printf("%-32s %8s %8s | %9s %9s %6s %9s %6s | %9s %9s %6s %9s %6s | %9s\n", "model",
              "input MB", "out MB", "tmpfs dec", "raw", "ratio", "in-proc", "ratio", "disk dec",
              "raw", "ratio", "in-proc", "ratio", "peak MB");

  const Model* smallest = nullptr;
  uint64_t smallestOut = ~0ull;
  for (const Model& m : models) {
    if (!s.only.empty() && m.name.find(s.only) == std::string::npos) continue;
    std::printf("%s\n", m.name.c_str());
    const fs::path stash = tmpfs / "stash";
    std::optional<Measured> t = MeasureOn(s, m, tmpfs, stash);
    std::optional<Measured> d = MeasureOn(s, m, disk, stash);
    if (!t || !d) {
      std::printf("  could not run %s or %s\n", s.kilnworks.c_str(), s.rawWriter.c_str());
      return 1;
    }
    std::printf(
        "%-32s %8.2f %8.2f | %8.1fms %8.1fms %6.2f %8.1fms %6.2f | %8.1fms %8.1fms %6.2f %8.1fms "
        "%6.2f | %9.1f\n",
        "", static_cast<double>(m.inputBytes) / 1e6, static_cast<double>(t->outputBytes) / 1e6,
        t->decompile * 1e3, t->raw * 1e3, t->decompile / t->raw, t->rawInProcess * 1e3,
        t->decompile / t->rawInProcess, d->decompile * 1e3, d->raw * 1e3, d->decompile / d->raw,
        d->rawInProcess * 1e3, d->decompile / d->rawInProcess,
        static_cast<double>(std::max(t->peakKb, d->peakKb)) / 1024.0);
    if (t->outputBytes < smallestOut) {
      smallestOut = t->outputBytes;
      smallest = &m;
    }
  }

  if (smallest) {
    // The fixed cost: the smallest model's decompile against the program doing next to nothing.
    const fs::path out = tmpfs / "out-small";
    fs::create_directories(out);
    std::vector<double> a, b;
    for (int i = 0; i < 4 * s.pairs + 1; ++i) {
      a.push_back(RunChild(DecompileArgs(s, smallest->mdl, out)).seconds);
      b.push_back(RunChild({s.kilnworks, "--version"}).seconds);
    }
    std::printf(
        "\nsmall model %s (%.2f MB out, tmpfs): decompile %.1f ms, --version %.1f ms, "
        "ratio %.2f\n",
        smallest->name.c_str(), static_cast<double>(smallestOut) / 1e6, Median(a) * 1e3,
        Median(b) * 1e3, Median(a) / Median(b));
  }
  fs::remove_all(tmpfs);
  fs::remove_all(disk);
  return 0;
}
