// Hostile-input sweeps over the decompile job: every model of the corpus cut at many lengths and
// with single bytes changed at many places, in each of its companion files, decompiled in
// process. Under the sanitizer build a read outside a file image stops the test; every variant
// is also checked by SweepBench (files only inside the output folder, bounded output, a clear
// message where the model is refused). Each case prints what it ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "SweepBench.h"
#include "decompiler/DecompileContext.h"

namespace kw::test {
namespace {

// A variant that runs this long is hanging on a count, not working.
constexpr double kHangSeconds = 60;
constexpr int kProblemsShown = 8;
// The real models write up to a hundred megabytes each; how many variants of one runs is set by
// what its whole decompile writes, so that a case writes about this much in all.
constexpr uint64_t kRealModelOutputPerCase = uint64_t{160} << 20;
constexpr size_t kFewestRealVariants = 8, kMostRealVariants = 240;

enum class Damage { Cut, Change };

struct Tally {
  int variants = 0, refused = 0, completedWithMessages = 0, problems = 0;
  int namingMissing = 0;     // variants whose QC names a file that was not written
  std::string firstMissing;  // the first of them, and the line
  // Completed, and failed for what could not be read (a damaged strip file leaves the meshes
  // out and the rest written).
  int failed = 0;
  uint64_t bytes = 0, largestOutput = 0;
  double seconds = 0, slowest = 0;
  std::map<std::string, int> refusals;  // the first words of each refusal's message

  void Add(const std::string& what, const VariantOutcome& outcome) {
    ++variants;
    bytes += outcome.outputBytes;
    largestOutput = std::max(largestOutput, outcome.outputBytes);
    seconds += outcome.seconds;
    slowest = std::max(slowest, outcome.seconds);
    if (!outcome.result.completed) {
      ++refused;
      if (!outcome.prompts.empty()) ++refusals[FirstWords(outcome.prompts.front().text)];
    } else if (!outcome.prompts.empty()) {
      ++completedWithMessages;
    }
    if (outcome.result.completed && !outcome.result.Succeeded()) ++failed;
    std::vector<std::string> found = outcome.problems;
    if (outcome.seconds > kHangSeconds)
      found.push_back("ran for " + std::to_string(outcome.seconds) + " s");
    for (const std::string& problem : found)
      if (++problems <= kProblemsShown) ADD_FAILURE() << what << ": " << problem;
    if (!outcome.missingFiles.empty() && namingMissing++ == 0)
      firstMissing = what + ": " + outcome.missingFiles.front();
  }

  // A QC never names a file the decompile did not write: a mesh, animation or flex file that
  // could not be written leaves its line out.
  void ExpectNoMissingFiles() const {
    EXPECT_EQ(namingMissing, 0) << "variant(s) leave a QC naming a file that was not written; "
                                << "first: " << firstMissing;
  }

  static std::string FirstWords(const std::string& text) {
    std::string head = text.substr(0, text.find_first_of(":\r\n"));
    return head.substr(0, 40);
  }

  void Print(const std::string& what) const {
    std::printf(
        "%s: %d variants, %d refused, %d completed with messages, %d failed; %.1f MB written "
        "(largest %.2f MB), %.2f s in the job (slowest %.3f s)\n",
        what.c_str(), variants, refused, completedWithMessages, failed,
        static_cast<double>(bytes) / 1048576.0, static_cast<double>(largestOutput) / 1048576.0,
        seconds, slowest);
    for (const auto& [head, count] : refusals)
      std::printf("    %5d x \"%s\"\n", count, head.c_str());
  }
};

struct SweepPlan {
  size_t everyUpTo;  // every length or offset below this
  size_t spread;     // then this many more over the rest of the file
};

std::set<std::string> NamesInCurrentFolder() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
    names.insert(entry.path().filename().string());
  return names;
}

void Sweep(const CorpusModel& model, Damage damage, const SweepPlan& plan, Tally& tally) {
  // The job is given its output folder; it must not write where the process happens to be.
  const std::filesystem::path folder = std::filesystem::current_path();
  const std::set<std::string> before = NamesInCurrentFolder();
  struct SameFolderAfter {
    const std::filesystem::path& folder;
    const std::set<std::string>& before;
    ~SameFolderAfter() {
      EXPECT_EQ(std::filesystem::current_path(), folder);
      EXPECT_EQ(NamesInCurrentFolder(), before);
    }
  } check{folder, before};
  SweepBench bench(model);
  for (size_t f = 0; f < model.files.size(); ++f) {
    const CorpusFile& file = model.files[f];
    if (damage == Damage::Cut) {
      for (size_t length : CutLengths(file.bytes.size(), plan.everyUpTo, plan.spread)) {
        std::vector<uint8_t> cut(file.bytes.begin(), file.bytes.begin() + length);
        tally.Add(file.fileName + " cut at " + std::to_string(length), bench.Run(f, cut));
      }
      continue;
    }
    int n = 0;
    for (size_t offset :
         FlipOffsets(file.bytes.size(), plan.everyUpTo, plan.spread, uint32_t(f + 7))) {
      // Every other variant runs with both options, so the unweighted meshes and the rotations
      // kept as stored meet damaged data too.
      const int options = (n++ % 2) ? kDecompileNoWeights | kDecompileKeepRotations : 0;
      tally.Add(file.fileName + " byte " + std::to_string(offset) + " changed",
                bench.Run(f, Flipped(file.bytes, offset), options));
    }
  }
}

std::string DamageName(Damage damage) {
  return damage == Damage::Cut ? "Cut" : "Changed";
}

TEST(HostileSweep, EveryWrittenModelDecompilesWhole) {
  for (const CorpusModel& model : WrittenCorpus()) {
    SweepBench bench(model);
    VariantOutcome outcome = bench.Run(0, model.Mdl().bytes);
    EXPECT_TRUE(outcome.result.Succeeded()) << model.name;
    EXPECT_TRUE(outcome.prompts.empty()) << model.name << ": " << outcome.prompts.front().text;
    EXPECT_TRUE(outcome.problems.empty()) << model.name << ": " << outcome.problems.front();
    EXPECT_TRUE(outcome.missingFiles.empty()) << model.name << ": " << outcome.missingFiles.front();
    EXPECT_GE(outcome.outputFiles, 2) << model.name;  // the QC and at least one SMD
  }
}

// --- the written models: every length, every byte ---

struct WrittenCase {
  std::string model;
  Damage damage;
};

void PrintTo(const WrittenCase& c, std::ostream* os) {
  *os << c.model << " " << DamageName(c.damage);
}

class WrittenModelSweep : public testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenModelSweep, NoCrashNoStrayFileBoundedOutputClearRefusals) {
  const CorpusModel model = WrittenModel(GetParam().model);
  Tally tally;
  Sweep(model, GetParam().damage, {SIZE_MAX, 0}, tally);
  tally.Print(model.name + " " + DamageName(GetParam().damage));
  size_t expected = 0;
  for (const CorpusFile& file : model.files) expected += file.bytes.size();
  EXPECT_EQ(size_t(tally.variants), expected);  // one variant per byte of every file
  EXPECT_GT(tally.refused + tally.failed, 0);   // the damage reached the loader's checks
  tally.ExpectNoMissingFiles();
}

std::vector<WrittenCase> WrittenCases() {
  std::vector<WrittenCase> cases;
  for (const std::string& name : WrittenModelNames())
    for (Damage damage : {Damage::Cut, Damage::Change}) cases.push_back({name, damage});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Corpus, WrittenModelSweep, testing::ValuesIn(WrittenCases()),
                         [](const testing::TestParamInfo<WrittenCase>& item) {
                           return item.param.model + DamageName(item.param.damage);
                         });

// --- the real models: the header and first tables byte by byte, then a spread ---

struct RealCase {
  std::string mdlPath;  // empty: there are no real models here
  Damage damage;
};

void PrintTo(const RealCase& c, std::ostream* os) {
  *os << c.mdlPath << " " << DamageName(c.damage);
}

class RealModelSweep : public testing::TestWithParam<RealCase> {};

TEST_P(RealModelSweep, NoCrashNoStrayFileBoundedOutputClearRefusals) {
  if (GetParam().mdlPath.empty())
    GTEST_SKIP() << "KW_SHARED_MODELS holds no models; the real models are not swept";
  const CorpusModel model = RealModel(GetParam().mdlPath);
  SweepBench bench(model);
  const VariantOutcome whole = bench.Run(0, model.Mdl().bytes);
  ASSERT_TRUE(whole.result.Succeeded()) << model.name;
  ASSERT_TRUE(whole.problems.empty()) << model.name << ": " << whole.problems.front();
  ASSERT_TRUE(whole.missingFiles.empty()) << model.name << ": " << whole.missingFiles.front();

  const size_t variants =
      std::clamp<size_t>(kRealModelOutputPerCase / std::max<uint64_t>(whole.outputBytes, 1),
                         kFewestRealVariants, kMostRealVariants);
  const size_t perFile = std::max<size_t>(variants / model.files.size(), 4);
  Tally tally;
  Sweep(model, GetParam().damage, {perFile / 2, perFile - perFile / 2}, tally);
  tally.Print(model.name + " " + DamageName(GetParam().damage));
  if (GetParam().damage == Damage::Cut) {
    EXPECT_GT(tally.refused, 0);
  }
  tally.ExpectNoMissingFiles();
}

std::vector<RealCase> RealCases() {
  std::vector<RealCase> cases;
  for (const std::string& path : RealModelPaths())
    for (Damage damage : {Damage::Cut, Damage::Change}) cases.push_back({path, damage});
  if (cases.empty()) cases.push_back({"", Damage::Cut});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Shared, RealModelSweep, testing::ValuesIn(RealCases()),
                         [](const testing::TestParamInfo<RealCase>& item) {
                           std::string name =
                               item.param.mdlPath.empty()
                                   ? "NoModels"
                                   : std::filesystem::path(item.param.mdlPath).stem().string();
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + DamageName(item.param.damage);
                         });

}  // namespace
}  // namespace kw::test
