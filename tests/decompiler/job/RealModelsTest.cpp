// Every real model of KW_SHARED_MODELS decompiled end to end: the job completes without a
// message, every file the QC names exists, every SMD reads back to its end, and no number in
// any output is "nan" or "inf".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "decompiler/job/DecompileRun.h"
#include "smdtools/SmdSummary.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Returns sorted paths, so the models run in the same order however the file system lists them. An
// unset variable, or one that is not a folder, gives an empty list, which the test turns into a
// skip. The extension must be exactly ".mdl", in lower case.
std::vector<std::string> RealModels() {
  std::vector<std::string> models;
  const char* root = std::getenv("KW_SHARED_MODELS");
  if (!root || !fs::is_directory(root)) return models;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".mdl") models.push_back(e.path().string());
  std::sort(models.begin(), models.end());
  return models;
}

// Adds the extension only where it is absent: "idle" becomes "idle.smd", "idle.smd" stays. The
// length test must come first, because size() - 4 would wrap round for a shorter name and
// compare() would throw.
std::string WithSmd(std::string name) {
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".smd") != 0) name += ".smd";
  return name;
}

// The files the QC names, each relative to the output folder.
std::set<std::string> FilesNamedByQc(const std::string& qc) {
  std::set<std::string> files, animations;
  std::istringstream lines(qc);
  std::string line;
  std::smatch m;
  bool inBlendHeader = false;
  static const std::regex model(R"re(^\$model "[^"]*" "([^"]*)")re");
  static const std::regex lod(R"re(^  replacemodel "[^"]*" "([^"]*)")re");
  static const std::regex animation(R"re(^\$animation (\S+) "([^"]*)")re");
  static const std::regex sequence(R"re(^\$sequence \S+ "([^"]*)")re");
  static const std::regex quotedVta(R"re("([^"]*\.vta)")re");
  static const std::regex studio(R"re(^  studio "([^"]*)")re");
  static const std::regex blended(R"re(^\$sequence \S+ \{$)re");
  while (std::getline(lines, line)) {
    // getline removes only the '\n' of a "\r\n" line end. A '\r' left behind could keep the
    // pattern that ends in "{" from matching at the end of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::regex_search(line, m, model)) files.insert(m[1]);
    if (std::regex_search(line, m, lod)) files.insert(WithSmd(m[1]));
    if (std::regex_search(line, m, animation)) {
      animations.insert(m[1]);
      files.insert(WithSmd(m[2]));
    }
    // A quoted name is a file only if no earlier $animation line declared it. After `$animation
    // a_run "anims/run"`, the line `$sequence run "a_run"` adds nothing, since anims/run.smd is
    // already in the set. This relies on animations standing before the sequences that use them.
    if (std::regex_search(line, m, sequence) && !animations.count(m[1]))
      files.insert(WithSmd(m[1]));
    if (std::regex_search(line, m, quotedVta)) files.insert(m[1]);
    if (std::regex_search(line, m, studio)) files.insert(m[1]);
    // A blend grid: "$sequence name {", then one line of " name name ...".
    if (std::regex_search(line, m, blended)) {
      inBlendHeader = true;
    } else if (inBlendHeader) {
      // Cleared after a single line, so the options further down in the block are not taken for
      // animation names.
      inBlendHeader = false;
      std::istringstream names(line);
      for (std::string name; names >> name;)
        if (!animations.count(name)) files.insert(WithSmd(name));
    }
  }
  return files;
}

// Compares whole tokens, less one leading sign, so a bone called "nancy" is no match while
// "-nan(ind)" is caught by its "nan(" prefix.
bool HoldsNonFiniteNumber(const std::string& text) {
  std::istringstream tokens(text);
  for (std::string t; tokens >> t;) {
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "nan" || t == "inf" || t == "infinity" || t.rfind("nan(", 0) == 0) return true;
  }
  return false;
}

TEST(RealModels, EachDecompilesCompletely) {
  std::vector<std::string> models = RealModels();
  if (models.empty()) GTEST_SKIP() << "KW_SHARED_MODELS holds no real models; nothing to decompile";
  for (const std::string& mdl : models) {
    SCOPED_TRACE(mdl);
    DecompileRun run;
    // Set by hand in place of Write(), so the job reads the real model where it lies; the output
    // still goes to the scratch folder of this run.
    run.mdlPath = mdl;
    run.Run();
    EXPECT_TRUE(run.result.Succeeded()) << run.Log();
    EXPECT_TRUE(run.prompts.prompts.empty())
        << (run.prompts.prompts.empty() ? "" : run.prompts.prompts[0].text);
    std::string qc = run.Qc();
    std::vector<std::string> missing;
    for (const std::string& name : FilesNamedByQc(qc))
      if (!run.Exists(name)) missing.push_back(name);
    std::string some;
    for (size_t i = 0; i < missing.size() && i < 5; ++i) some += " " + missing[i];
    EXPECT_TRUE(missing.empty()) << "the QC names " << missing.size()
                                 << " files that were not written:" << some;
    EXPECT_FALSE(HoldsNonFiniteNumber(qc));
    int smdCount = 0;
    for (const auto& e : fs::recursive_directory_iterator(run.out())) {
      if (!e.is_regular_file()) continue;
      std::string path = e.path().string();
      if (e.path().extension() == ".smd") {
        ++smdCount;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // ASSERT leaves the whole test, further models included, because the reader below needs an
        // open file. The EXPECT checks let the loop go on.
        ASSERT_NE(f, nullptr) << path;
        SmdSummary summary;
        EXPECT_TRUE(ReadSmdSummary(f, summary)) << path << " does not read back";
        std::fclose(f);
        EXPECT_GT(summary.boneCount, 0) << path;
      }
      if (e.path().extension() == ".smd" || e.path().extension() == ".vta") {
        EXPECT_FALSE(HoldsNonFiniteNumber(ReadFile(path))) << path << " holds nan or inf";
      }
    }
    // Without this count, a job that wrote no SMD at all would pass the loop above with nothing
    // checked.
    EXPECT_GT(smdCount, 0);
  }
}

}  // namespace
}  // namespace kw::test
