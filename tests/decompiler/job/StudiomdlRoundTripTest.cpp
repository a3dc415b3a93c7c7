// The opt-in round trip: each real model is decompiled with exact frames, its "hollowcast.qc"
// compiled again with the studiomdl.exe of KILNWORKS_SDK, and the rebuilt model read back with
// our own loader and compared with the original column by column. The table of findings is
// printed; any difference fails, save the models whose round trip needs a capability we lack.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "decompiler/DecompileContext.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/job/RoundTripCompare.h"
#include "decompiler/loader/ModelFiles.h"
#include "support/RunProgram.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Models whose round trip cannot come back whole yet, and the capability each one lacks.
const std::map<std::string, std::string> kMissingCapability = {};


std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Under wine the compiler may change the letter case of what it writes: every file below the
// folder is given a lower-case name, so that the model's files are found beside each other.
void LowerCaseNames(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(e.path());
  for (const fs::path& p : files) {
    fs::path lowered = folder / Lower(fs::relative(p, folder).string());
    if (lowered != p) {
      fs::create_directories(lowered.parent_path());
      fs::rename(p, lowered);
    }
  }
}

// The first lines of the compiler's log that report an error.
std::string ErrorLines(const std::string& log) {
  std::string out;
  size_t at = 0;
  while ((at = log.find("ERROR", at)) != std::string::npos && out.size() < 600) {
    size_t start = log.rfind('\n', at);
    size_t end = log.find('\n', at);
    out += log.substr(start == std::string::npos ? 0 : start + 1,
                      end == std::string::npos ? std::string::npos : end - start);
    at = end == std::string::npos ? log.size() : end;
  }
  return out;
}

struct RoundTripRow {
  std::string model;
  std::string compiled;  // "yes", or the first error
  std::vector<RoundTripFinding> findings;
};

void PrintTable(const std::vector<RoundTripRow>& rows) {
  std::vector<std::string> columns;
  for (const RoundTripRow& row : rows)
    if (columns.empty())
      for (const RoundTripFinding& f : row.findings) columns.push_back(f.column);
  std::printf("%-28s %-9s", "model", "compiled");
  for (const std::string& column : columns) std::printf(" %-11s", column.c_str());
  std::printf("\n");
  for (const RoundTripRow& row : rows) {
    std::printf("%-28s %-9s", row.model.c_str(), row.compiled == "yes" ? "yes" : "NO");
    for (const RoundTripFinding& f : row.findings)
      std::printf(" %-11s", f.difference.empty() ? "same" : "DIFFERS");
    std::printf("\n");
  }
  for (const RoundTripRow& row : rows) {
    if (row.compiled != "yes") std::printf("%s: %s\n", row.model.c_str(), row.compiled.c_str());
    for (const RoundTripFinding& f : row.findings)
      if (!f.difference.empty())
        std::printf("%s %s: %s\n", row.model.c_str(), f.column.c_str(), f.difference.c_str());
  }
}

TEST(StudiomdlRoundTrip, RebuiltModelsMatchTheOriginals) {
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  const char* models = std::getenv("KW_SHARED_MODELS");
  if (!sdk || !game)
    GTEST_SKIP() << "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with "
                    "gameinfo.txt) to compile the decompiled models again";
  std::string studiomdl = (fs::path(sdk) / "studiomdl.exe").string();
  ASSERT_TRUE(fs::exists(studiomdl)) << studiomdl;
  ASSERT_TRUE(fs::exists(fs::path(game) / "gameinfo.txt")) << game;
  if (!models || !fs::is_directory(models)) GTEST_SKIP() << "KW_SHARED_MODELS holds no models";

  std::vector<fs::path> mdls;
  for (const auto& e : fs::recursive_directory_iterator(models))
    if (e.is_regular_file() && e.path().extension() == ".mdl") mdls.push_back(e.path());
  std::sort(mdls.begin(), mdls.end());

  std::vector<RoundTripRow> rows;
  std::vector<std::string> skipped;
  for (const fs::path& path : mdls) {
    const std::string folder = path.parent_path().filename().string();
    DecompileRun run;
    run.mdlPath = path.string();
    run.Run(kDecompileExactFrames);
    Result<LoadedModel> original = LoadModel(path.string());
    ASSERT_TRUE(original) << path;
    // A game folder of our own, so that other runs of the compiler never meet these files.
    const fs::path ownGame = fs::path(run.dir.File("game"));
    fs::create_directories(ownGame);
    fs::copy_file(fs::path(game) / "gameinfo.txt", ownGame / "gameinfo.txt");
    const std::string logPath = run.OutPath("studiomdl.log");
    const int code = RunProgram(
        studiomdl, {"-game", ownGame.string(), "-nop4", run.OutPath("hollowcast.qc")}, logPath);
    const std::string log = ReadFile(logPath);
    RoundTripRow row{folder, "yes", {}};
    std::string modelName(original->ModelName());
    for (char& c : modelName)
      if (c == '\\') c = '/';
    const fs::path rebuiltPath = ownGame / "models" / Lower(modelName);
    if (fs::exists(ownGame / "models")) LowerCaseNames(ownGame / "models");
    if (code != 0 || !fs::exists(rebuiltPath)) {
      row.compiled = "exit " + std::to_string(code) + ", " +
                     (fs::exists(rebuiltPath) ? "" : "no " + rebuiltPath.string() + ": ") +
                     ErrorLines(log);
    } else if (Result<LoadedModel> rebuilt = LoadModel(rebuiltPath.string()); !rebuilt) {
      row.compiled = "the rebuilt model cannot be read: " + rebuilt.error();
    } else {
      row.findings = CompareRoundTrip(*original, *rebuilt);
    }
    auto missing = kMissingCapability.find(folder);
    if (missing != kMissingCapability.end()) {
      skipped.push_back(folder + ": " + missing->second);
    } else {
      EXPECT_EQ(row.compiled, "yes") << folder;
      for (const RoundTripFinding& f : row.findings)
        EXPECT_EQ(f.difference, "") << folder << " " << f.column;
    }
    rows.push_back(std::move(row));
  }
  PrintTable(rows);
  for (const std::string& s : skipped)
    std::printf("not compared (missing capability) %s\n", s.c_str());
  if (!skipped.empty() && !HasFailure())
    GTEST_SKIP() << skipped.size()
                 << " model(s) not compared: the capability they need is "
                    "missing (listed above)";
}

}  // namespace
}  // namespace kw::test
