// The opt-in round trip of the real-model corpus (KILNWORKS_CORPUS, with KILNWORKS_SDK and
// KILNWORKS_GAME for the real studiomdl): every corpus model is decompiled with exact frames,
// compiled again and compared with the original by the model diff. The verdict of each model
// and the counts are printed. Models without their vertex files are counted apart. At least
// 99 % of the others must come back the same (apart from what the compiler recomputes); the
// models that did not are listed with their reasons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "decompiler/DecompileContext.h"
#include "roundtrip/RoundTrip.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

bool HasVertexFile(const fs::path& mdl) {
  fs::path vvd = mdl;
  vvd.replace_extension(".vvd");
  return fs::exists(vvd);
}

TEST(CorpusRoundTrip, EveryCorpusModelComesBack) {
  const char* corpus = std::getenv("KILNWORKS_CORPUS");
  const char* sdk = std::getenv("KILNWORKS_SDK");
  const char* game = std::getenv("KILNWORKS_GAME");
  if (!corpus || !*corpus || !fs::is_directory(corpus))
    GTEST_SKIP() << "set KILNWORKS_CORPUS (see ../shared/corpus) to round-trip the corpus";
  if (!sdk || !*sdk || !game || !*game)
    GTEST_SKIP() << "set KILNWORKS_SDK and KILNWORKS_GAME: the corpus round trip needs the real "
                    "studiomdl";
  std::vector<fs::path> mdls;
  for (const auto& e :
       fs::recursive_directory_iterator(corpus, fs::directory_options::follow_directory_symlink))
    if (e.is_regular_file() && e.path().extension() == ".mdl") mdls.push_back(e.path());
  std::sort(mdls.begin(), mdls.end());
  ASSERT_FALSE(mdls.empty()) << corpus << " holds no models";

  RoundTripParams params;
  params.decompileOptions = kDecompileExactFrames;
  params.studiomdl = ToolCommand((fs::path(sdk) / "studiomdl.exe").string());
  params.gameDirectory = game;
  TempDir scratch;
  std::map<RoundTripOutcome, int> counts;
  int withVertices = 0, passed = 0, index = 0;
  std::string failed;
  for (const fs::path& mdl : mdls) {
    RecordingPrompts prompts;
    InlineJobControl control(prompts);
    const RoundTripVerdict v = RoundTripOne(control, params, mdl.string(),
                                            scratch.File("model" + std::to_string(index++)));
    const bool vertices = HasVertexFile(mdl);
    std::printf("%s%s: %s\n", fs::relative(mdl, corpus).string().c_str(),
                vertices ? "" : " (no vertex file)", VerdictText(v).c_str());
    ++counts[v.outcome];
    if (!vertices) continue;
    ++withVertices;
    if (RoundTripPassed(v))
      ++passed;
    else
      failed += "  " + fs::relative(mdl, corpus).string() + ": " + VerdictText(v) + "\n";
  }
  std::vector<RoundTripVerdict> all;
  for (const auto& [outcome, n] : counts)
    for (int i = 0; i < n; ++i) all.push_back(RoundTripVerdict{"", outcome, "", {}, ""});
  std::printf("%s\n%d of %d models with their vertex files come back the same\n",
              RoundTripSummary(all).c_str(), passed, withVertices);
  if (!failed.empty()) std::printf("Models that did not come back:\n%s", failed.c_str());
  EXPECT_GE(passed * 100, withVertices * 99)
      << passed << " of " << withVertices
      << " corpus models with their vertex files come back the same, under 99 %:\n"
      << failed;
}

}  // namespace
}  // namespace kw::test
