// Opt-in: a batch over a VPK made by the real vpk.exe from the shared models (KILNWORKS_SDK,
// KW_SHARED_MODELS) and over the corpus folder (KILNWORKS_CORPUS) writes each model's folder
// exactly as a decompile of that model alone writes it, byte for byte (and as the same batch at
// --jobs 1 does), with the report and the exit status to match.
#include <gtest/gtest.h>

#include <sstream>

#include "decompiler/batch/BatchFixture.h"
#include "support/RunKilnworks.h"
#include "support/RunProgram.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

struct ReportRow {
  std::string model, source, folder, verdict;
};

// The report's rows (its CSV holds no quoted field for these paths).
std::vector<ReportRow> ReadReport(const std::string& path) {
  std::vector<ReportRow> rows;
  std::istringstream in(ReadFile(path));
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string f; std::getline(split, f, ',');) fields.push_back(f);
    if (fields.size() >= 4) rows.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return rows;
}

// Runs the batch into <scratch>/out, moves it aside, then decompiles each model alone from
// `looseRoot` (its files as loose files) into the same folder, and compares the two trees.
void CompareBatchWithSingles(const TempDir& scratch, const std::string& source,
                             const std::string& looseRoot, size_t leastModels) {
  const std::string out = scratch.File("out");
  // One model at a time first: the batch on every core must write the same bytes.
  const CommandRun oneThread =
      RunKilnworks({"decompile", source, "-o", out, "--jobs", "1"}, scratch.File("config"));
  ASSERT_NE(oneThread.exitCode, -1) << oneThread.err;
  fs::rename(out, scratch.File("jobs1"));
  const CommandRun batch = RunKilnworks(
      {"decompile", source, "-o", out, "--report", scratch.File("r.csv")}, scratch.File("config"));
  ASSERT_NE(batch.exitCode, -1) << batch.err;
  EXPECT_EQ(batch.exitCode, oneThread.exitCode);
  fs::rename(out, scratch.File("batch"));
  EXPECT_TRUE(FilesUnder(scratch.File("batch")) == FilesUnder(scratch.File("jobs1")))
      << "the batch on every core wrote other bytes than at --jobs 1";
  const std::vector<ReportRow> rows = ReadReport(scratch.File("r.csv"));
  ASSERT_GE(rows.size(), leastModels) << batch.out;
  bool allDecompiled = true;
  for (const ReportRow& row : rows) {
    const CommandRun single =
        RunKilnworks({"decompile", looseRoot + "/" + row.model, "-o", out + "/" + row.folder},
                     scratch.File("config"));
    EXPECT_EQ(single.exitCode == 0, row.verdict == "decompiled") << row.model << single.err;
    if (row.verdict != "decompiled") allDecompiled = false;
  }
  EXPECT_EQ(batch.exitCode, allDecompiled ? 0 : 1) << batch.out;
  const std::map<std::string, std::string> batchFiles = FilesUnder(scratch.File("batch"));
  const std::map<std::string, std::string> singleFiles = FilesUnder(out);
  EXPECT_GT(batchFiles.size(), rows.size());
  ASSERT_EQ(batchFiles.size(), singleFiles.size());
  for (const auto& [path, bytes] : batchFiles) {
    auto it = singleFiles.find(path);
    ASSERT_NE(it, singleFiles.end()) << path;
    EXPECT_TRUE(it->second == bytes) << path << " differs";
  }
}

// A single .vpk and a multi-chunk one (`-M`: a _dir.vpk with its numbered data files).
TEST(RealBatch, VpkOfTheSharedModelsDecompilesAsEachModelAlone) {
  if (KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  const char* sdk = std::getenv("KILNWORKS_SDK");
  if (!sdk || !fs::exists(std::string(sdk) + "/vpk.exe"))
    GTEST_SKIP() << "KILNWORKS_SDK is not set (or holds no vpk.exe): the real vpk.exe is needed";
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!models || !fs::is_directory(models))
    GTEST_SKIP() << "KW_SHARED_MODELS names no folder: the shared models are needed";
  const struct {
    std::vector<std::string> options;
    const char* archive;
  } packings[] = {{{}, "pak01.vpk"}, {{"-M"}, "pak01_dir.vpk"}};
  for (const auto& packing : packings) {
    SCOPED_TRACE(packing.archive);
    TempDir dir;
    // vpk.exe stores every path in lower case: the loose copy is made so too.
    const fs::path pack = dir.path() / "pak01";
    for (const auto& e : fs::recursive_directory_iterator(models)) {
      if (!e.is_regular_file()) continue;
      std::string relative = "models/" + fs::relative(e.path(), models).generic_string();
      for (char& c : relative) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      fs::create_directories((pack / relative).parent_path());
      fs::copy_file(e.path(), pack / relative);
    }
    std::vector<std::string> args = packing.options;
    args.push_back(pack.string());
    const int status = RunProgram(std::string(sdk) + "/vpk.exe", args, dir.File("vpk.log"));
    ASSERT_EQ(status, 0) << ReadFile(dir.File("vpk.log"));
    CompareBatchWithSingles(dir, dir.File(packing.archive), pack.string(), 7);
  }
}

TEST(RealBatch, CorpusFolderDecompilesAsEachModelAlone) {
  if (KilnworksPath().empty()) GTEST_SKIP() << "KW_KILNWORKS is not set";
  const char* corpus = std::getenv("KILNWORKS_CORPUS");
  if (!corpus || !fs::is_directory(corpus))
    GTEST_SKIP() << "KILNWORKS_CORPUS is not set: the corpus of real models is needed";
  TempDir dir;
  CompareBatchWithSingles(dir, corpus, corpus, 100);
}

}  // namespace
}  // namespace kw::test
