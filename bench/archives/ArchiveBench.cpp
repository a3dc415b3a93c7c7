// Whole-process figures of the archive sub-command on a generated VPK of 10,000 entries (100
// folders, sizes from 200 bytes to 32 KB, some with preload bytes, over 200 MB data files as
// games ship them):
//   list     `kilnworks archive list ARCHIVE` with its output to /dev/null, N runs;
//   extract  `kilnworks archive extract ARCHIVE -o OUT` against `cp -r FILES OUT2` of the same
//            files (extracted once beforehand) in the same folder, run by turns (A B A B ...),
//            each output folder removed before its run and not timed; the ratio is taken pair
//            by pair.
// Prints medians with the smallest and largest, the ratios' spread, the core count and the load
// average before and after. Figures only, no verdict.
//
//   archive_bench [--pairs N] [--dir FOLDER] [--entries N] [--keep]
// --keep leaves the archive and the folders in FOLDER for a profiler.
// FOLDER (default: the temporary folder) is where the archive and outputs go: give one on tmpfs
// and one on a disk to see both.
#include <fcntl.h>
#include <spawn.h>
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

#include "archives/writer/TestArchiveWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds from spawn to reaping, or a negative number when the program failed.
double SpawnAndReap(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  double seconds = -1;
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  posix_spawn_file_actions_destroy(&actions);
  return seconds;
}

struct Spread {
  double median = 0, min = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return {n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.front(),
          values.back()};
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

std::vector<kw::test::TestEntry> Entries(int count) {
  std::vector<kw::test::TestEntry> entries;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const size_t size = 200 + (state >> 8) % (32 * 1024);
    std::string data(size, '\0');
    for (size_t b = 0; b < size; ++b)
      data[b] = static_cast<char>((b * 31 + static_cast<size_t>(i)) & 0xff);
    kw::test::TestEntry e;
    e.path = "models/props_" + std::to_string(i % 100) + "/prop_" + std::to_string(i) +
             (i % 3 == 0   ? ".mdl"
              : i % 3 == 1 ? ".vvd"
                           : ".dx90.vtx");
    e.data = std::move(data);
    e.preload = i % 10 == 0 ? 64 : 0;
    entries.push_back(std::move(e));
  }
  // Data files of about 200 MB each.
  size_t bytes = 0;
  for (auto& e : entries) {
    e.part = static_cast<int>(bytes / (200u << 20));
    bytes += e.data.size();
  }
  return entries;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 15;
  bool keep = false;
  for (int i = 1; i < argc; ++i) keep |= std::string(argv[i]) == "--keep";
  int count = 10000;
  fs::path base = fs::temp_directory_path();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--pairs")
      pairs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--entries")
      count = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--dir")
      base = argv[i + 1];
  }
  const std::string kilnworks = KW_KILNWORKS_BINARY;
  const fs::path work = base / ("kw-archive-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::vector<kw::test::TestEntry> entries = Entries(count);
  const kw::test::TestVpk vpk = kw::test::MakeTestVpk(entries);
  const std::string archive = (work / "pak01_dir.vpk").string();
  Write(archive, vpk.directory);
  uintmax_t bytes = 0;
  for (size_t p = 0; p < vpk.parts.size(); ++p) {
    const std::string number = std::to_string(p);
    Write(work / ("pak01_" + std::string(3 - number.size(), '0') + number + ".vpk"), vpk.parts[p]);
  }
  for (const auto& e : entries) bytes += e.data.size();
  const std::string files = (work / "files").string();
  if (SpawnAndReap({kilnworks, "archive", "extract", archive, "-o", files}) < 0) {
    std::fprintf(stderr, "archive_bench: the first extraction failed\n");
    return 1;
  }
  std::printf("archive: %d entries, %.1f MB in %zu data files, directory %zu bytes, in %s\n", count,
              static_cast<double>(bytes) / 1e6, vpk.parts.size(), vpk.directory.size(),
              work.string().c_str());
  std::printf("cores %u, load average before: %s\n", std::thread::hardware_concurrency(),
              LoadAverage().c_str());

  std::vector<double> lists;
  SpawnAndReap({kilnworks, "archive", "list", archive});  // warm-up
  for (int i = 0; i < pairs; ++i)
    lists.push_back(SpawnAndReap({kilnworks, "archive", "list", archive}));
  const Spread list = SpreadOf(lists);
  std::printf("list (whole process)       median %7.1f ms  min %7.1f  max %7.1f  (%d runs)\n",
              list.median * 1e3, list.min * 1e3, list.max * 1e3, pairs);

  const fs::path outA = work / "out-extract", outB = work / "out-cp";
  std::vector<double> a, b, ratio;
  for (int i = 0; i <= pairs; ++i) {  // the first pair warms up and is not counted
    fs::remove_all(outA);
    const double ta = SpawnAndReap({kilnworks, "archive", "extract", archive, "-o", outA.string()});
    fs::remove_all(outB);
    const double tb = SpawnAndReap({"cp", "-r", files, outB.string()});
    if (ta < 0 || tb < 0) {
      std::fprintf(stderr, "archive_bench: a run failed\n");
      return 1;
    }
    if (i == 0) continue;
    a.push_back(ta);
    b.push_back(tb);
    ratio.push_back(ta / tb);
  }
  const Spread sa = SpreadOf(a), sb = SpreadOf(b), sr = SpreadOf(ratio);
  std::printf("extract (whole process)    median %7.1f ms  min %7.1f  max %7.1f\n", sa.median * 1e3,
              sa.min * 1e3, sa.max * 1e3);
  std::printf("cp -r of the same files    median %7.1f ms  min %7.1f  max %7.1f\n", sb.median * 1e3,
              sb.min * 1e3, sb.max * 1e3);
  std::printf("extract / cp -r, by pair   median %7.3f     min %7.3f  max %7.3f  (%d pairs)\n",
              sr.median, sr.min, sr.max, pairs);
  std::printf("load average after: %s\n", LoadAverage().c_str());
  std::error_code ec;
  if (!keep) fs::remove_all(work, ec);
  return 0;
}
