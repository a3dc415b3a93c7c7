// The real-tool proofs' common steps: the decompiled QC of a run compiled with the real studiomdl
// (KILNWORKS_SDK, KILNWORKS_GAME) into a game folder of the run's own, and the rebuilt model
// compared with the original by the model diff.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "decompiler/job/DecompileRun.h"
#include "modeldiff/ModelDiff.h"
#include "support/RunProgram.h"

namespace kw::test {

inline bool HaveTheCompiler() {
  return std::getenv("KILNWORKS_SDK") && std::getenv("KILNWORKS_GAME");
}
inline constexpr const char* kNoCompiler =
    "set KILNWORKS_SDK (folder of studiomdl.exe) and KILNWORKS_GAME (folder with gameinfo.txt) "
    "to compile the decompiled models with the real studiomdl";

// The rebuilt model's path, or why there is none (the compiler's error lines).
struct Rebuilt {
  std::string mdlPath;
  std::string failure;
  explicit operator bool() const { return failure.empty(); }
};

inline Rebuilt CompileAgain(const DecompileRun& run) {
  namespace fs = std::filesystem;
  const fs::path game = fs::path(run.dir.File("game"));
  fs::create_directories(game);
  fs::copy_file(fs::path(std::getenv("KILNWORKS_GAME")) / "gameinfo.txt", game / "gameinfo.txt",
                fs::copy_options::overwrite_existing);
  const std::string studiomdl = (fs::path(std::getenv("KILNWORKS_SDK")) / "studiomdl.exe").string();
  const std::string logPath = run.OutPath("studiomdl.log");
  const int code = RunProgram(
      studiomdl, {"-game", game.string(), "-nop4", run.OutPath("hollowcast.qc")}, logPath);
  Rebuilt r;
  if (code != 0) {
    const std::string log = ReadFile(logPath);
    const size_t error = log.find("ERROR");
    r.failure = "studiomdl exit " + std::to_string(code) + ": " +
                (error == std::string::npos ? log.substr(0, 300) : log.substr(error, 300));
    return r;
  }
  // Under wine the compiler may change the letter case of what it writes.
  for (const auto& e : fs::recursive_directory_iterator(game / "models")) {
    std::string extension = e.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e.is_regular_file() && extension == ".mdl") r.mdlPath = e.path().string();
  }
  if (r.mdlPath.empty()) r.failure = "no model written";
  return r;
}

// The diff of the original and the rebuilt model must find no difference outside `apart` (the
// properties a caller knows cannot come back, e.g. the meshes of a model without vertex files).
inline void ExpectSameModel(const std::string& original, const Rebuilt& rebuilt,
                            const std::string& what, const std::set<std::string>& apart = {}) {
  ASSERT_TRUE(rebuilt) << what << ": " << rebuilt.failure;
  Result<DiffReport> report = DiffModelFiles(original, rebuilt.mdlPath, DiffOptions{});
  ASSERT_TRUE(report) << what << ": " << report.error();
  for (const PropertyDiff& d : report->properties)
    if (d.kind == DiffKind::Differs && apart.count(d.property) == 0)
      ADD_FAILURE() << what << ": " << PropertyLine(d, false);
}

}  // namespace kw::test
