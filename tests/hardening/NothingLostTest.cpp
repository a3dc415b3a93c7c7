// Nothing lost when a process dies while it writes: `kilnworks smd-replace` on a 20 MB SMD, a
// project file save and the settings store are killed (SIGKILL) at many moments, and the file
// is then either as it was or completely written — never cut short or mixed. A temporary file
// left beside it is accepted only while the file itself is intact; each test says what it found.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "KillRun.h"
#include "support/TempDir.h"
#include "support/modelwriter/ModelWriter.h"

namespace kw::test {
namespace {

namespace fs = std::filesystem;

// Kill moments as fractions of one whole run: from before the first byte to after the end.
constexpr double kKillFractions[] = {0,   0.02, 0.05, 0.1, 0.2,  0.3, 0.4, 0.5,
                                     0.6, 0.7,  0.8,  0.9, 0.95, 1.0, 1.2, 2.0};

std::chrono::microseconds Delay(double seconds, double fraction) {
  return std::chrono::microseconds(static_cast<int64_t>(seconds * fraction * 1e6));
}

struct KillTally {
  int kills = 0, asBefore = 0, asAfter = 0, leftovers = 0;
  std::string leftoverName;

  void Print(const char* what) const {
    std::printf(
        "%s: %d kills, %d found as before, %d found completely written; %d left a "
        "file beside it%s%s\n",
        what, kills, asBefore, asAfter, leftovers, leftovers ? ", e.g. " : "",
        leftoverName.c_str());
  }
};

// The rename keeps every byte but the material names; in the file below the name is only ever
// the material of a triangle, so the renamed file is the text with each occurrence replaced.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

TEST(NothingLost, SmdReplaceKilledLeavesTheFileAsItWasOrWhollyReplaced) {
  const char* kilnworks = std::getenv("KW_KILNWORKS");
  if (!kilnworks || !fs::exists(kilnworks)) GTEST_SKIP() << "KW_KILNWORKS names no program";
  TempDir dir;
  std::string original =
      "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\n"
      "end\ntriangles\n";
  const std::string triangle =
      "metal_grate\n"
      "0 1.000000 2.000000 3.000000 0.000000 0.000000 1.000000 0.500000 0.500000 1 0 1.0\n"
      "0 1.500000 2.000000 3.000000 0.000000 0.000000 1.000000 0.250000 0.500000 1 0 1.0\n"
      "0 1.000000 2.500000 3.000000 0.000000 0.000000 1.000000 0.500000 0.750000 1 0 1.0\n";
  while (original.size() < (20u << 20)) original += triangle;
  original += "end\n";
  const std::string expected = Replaced(original, "metal_grate", "wood_crate_large");
  const std::string path = dir.File("big.smd");
  const std::vector<std::string> command = {kilnworks, "smd-replace", path, "metal_grate",
                                            "wood_crate_large"};

  dir.Write("big.smd", original);
  double whole = 0;
  ASSERT_EQ(RunToEnd(command, &whole), 0);
  ASSERT_TRUE(ReadFile(path) == expected) << "the replacement itself went wrong";

  KillTally tally;
  for (double fraction : kKillFractions) {
    dir.Write("big.smd", original);
    tally.kills += RunAndKill(command, Delay(whole, fraction));
    const std::string now = ReadFile(path);
    const bool asBefore = now == original, asAfter = now == expected;
    EXPECT_TRUE(asBefore || asAfter)
        << "killed at " << fraction << " of a run: " << now.size() << " bytes, neither text";
    tally.asBefore += asBefore;
    tally.asAfter += asAfter;
    std::vector<std::string> left = TakeLeftovers(dir.path(), {"big.smd"});
    if (!left.empty()) {
      ++tally.leftovers;
      tally.leftoverName = left.front();
      EXPECT_TRUE(asBefore) << "a file was left beside a replaced SMD: " << left.front();
    }
  }
  tally.Print("smd-replace");
  EXPECT_GT(tally.asBefore, 0);  // some kills landed before the rename
  EXPECT_GT(tally.asAfter, 0);   // and some after it
}

// Three body parts of one long strip each: three SMDs of several megabytes and the QC.
ModelDescription ThreeStripModel() {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.textures = {{"skin"}};
  for (const char* name : {"hull", "deck", "mast"}) {
    MdlMesh mesh;
    constexpr int kTriangles = 20000;
    for (int i = 0; i < kTriangles + 2; ++i)
      mesh.vertices.push_back(MakeVertex({static_cast<float>(i), static_cast<float>(i % 2), 0.5f},
                                         {0, 0, 1}, 0.25f, 0.75f));
    for (int i = 0; i < kTriangles; ++i) {
      const auto at = static_cast<uint16_t>(i);
      mesh.triangles.push_back({at, static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 2)});
    }
    d.bodyParts.push_back(
        MdlBodyPart{.name = name, .models = {MdlModel{.name = name, .meshes = {mesh}}}});
  }
  return d;
}

TEST(NothingLost, DecompileKilledLeavesTheEarlierDecompileWhole) {
  const char* kilnworks = std::getenv("KW_KILNWORKS");
  if (!kilnworks || !fs::exists(kilnworks)) GTEST_SKIP() << "KW_KILNWORKS names no program";
  TempDir dir;
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);  // the person's settings stay out
  const std::string mdl = WriteModel(ThreeStripModel(), dir.str(), "ship");
  const std::string out = dir.File("out");
  fs::create_directories(out);
  const std::vector<std::string> command = {kilnworks, "decompile", mdl, "-o", out};
  double whole = 0;
  ASSERT_EQ(RunToEnd(command, &whole), 0);
  const std::map<std::string, std::string> earlier = FolderFiles(out);
  // The QC, the meshes and the bind-pose idle that a model without sequences gets.
  ASSERT_EQ(earlier.size(), 5u);

  std::set<std::string> keep;
  for (const auto& [name, bytes] : earlier) keep.insert(name);
  KillTally tally;
  for (double fraction : kKillFractions) {
    tally.kills += RunAndKill(command, Delay(whole, fraction));
    std::vector<std::string> left = TakeLeftovers(out, keep);
    if (!left.empty()) {
      ++tally.leftovers;
      tally.leftoverName = left.front();
    }
    for (const std::string& name : left)
      EXPECT_NE(name.find(".kwtmp"), std::string::npos) << "killed at " << fraction << ": " << name;
    const std::map<std::string, std::string> now = FolderFiles(out);
    for (const auto& [name, bytes] : earlier)
      EXPECT_TRUE(now.count(name) && now.at(name) == bytes)
          << "killed at " << fraction << ": " << name << " is not whole";
  }
  // Every file is the same in the earlier decompile and the killed one's: "as before" counts all.
  tally.asBefore = tally.kills;
  tally.Print("decompile");

  // A killed run's temporaries are removed by the next run into the folder.
  RunAndKill(command, Delay(whole, 0.5));
  ASSERT_EQ(RunToEnd(command), 0);
  EXPECT_EQ(FolderFiles(out), earlier) << "a killed run's temporary outlived the next run";
  unsetenv("XDG_CONFIG_HOME");
}

// Runs one of the save loops: the two states of its file are written once as references, the
// file starts in state A, and the loop (saving B, A, B, ...) is killed at many moments.
void KillSaveLoop(const char* program, const std::string& fileName, const char* what) {
  TempDir dir;
  fs::create_directories(dir.path() / "work");
  const std::string a = dir.File("A-" + fileName), b = dir.File("B-" + fileName);
  double referenceSeconds = 0;
  ASSERT_EQ(RunToEnd({program, "reference", a, b}, &referenceSeconds), 0);
  const std::string stateA = ReadFile(a), stateB = ReadFile(b);
  ASSERT_FALSE(stateA.empty());
  ASSERT_NE(stateA, stateB);
  const std::string path = (dir.path() / "work" / fileName).string();
  const double oneSave = referenceSeconds / 2;

  KillTally tally;
  for (double fraction : kKillFractions) {
    dir.Write("work/" + fileName, stateA);
    // Up to about eight saves into the loop, so kills land in every part of a save.
    tally.kills += RunAndKill({program, "loop", path}, Delay(oneSave * 8, fraction));
    const std::string now = ReadFile(path);
    const bool isA = now == stateA, isB = now == stateB;
    EXPECT_TRUE(isA || isB) << what << " killed at " << fraction << ": " << now.size()
                            << " bytes, neither state";
    tally.asBefore += isA;
    tally.asAfter += isB;
    std::vector<std::string> left = TakeLeftovers(dir.path() / "work", {fileName});
    if (!left.empty()) {
      ++tally.leftovers;
      tally.leftoverName = left.front();
    }
  }
  tally.Print(what);
  EXPECT_GT(tally.asAfter, 0);  // some saves were complete before their kill

  // What a kill leaves behind (a lock file, say) does not stop the next run from writing.
  dir.Write("work/" + fileName, stateB);
  RunAndKill({program, "loop", path}, Delay(oneSave, 1.5));  // its leftovers stay in place
  const std::string other = dir.File("other-" + fileName);
  EXPECT_TRUE(RunWithin({program, "reference", path, other}, 10 * referenceSeconds + 5))
      << what << ": the run after a kill did not write its file";
  EXPECT_TRUE(ReadFile(path) == stateA) << what << ": not written after a kill";
  // The next run cleans up the lock file a killed save left (temporaries of a killed save may
  // stay: only the process that made one knows it is no longer in use).
  for (const std::string& left : TakeLeftovers(dir.path() / "work", {fileName}))
    EXPECT_FALSE(left.size() > 5 && left.compare(left.size() - 5, 5, ".lock") == 0)
        << what << ": " << left << " stays after the next run";
}

// `kilnworks qc` of a project of 90 000 sequences (a QC of about 10 MB) killed part-way: the QC is
// the earlier one or the whole new one, never cut (it was opened in place and left at 0 bytes).
TEST(NothingLost, QcKilledLeavesTheEarlierQcOrTheWholeNewOne) {
  const char* kilnworks = std::getenv("KW_KILNWORKS");
  if (!kilnworks || !fs::exists(kilnworks)) GTEST_SKIP() << "KW_KILNWORKS names no program";
  TempDir dir;
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);  // the person's settings stay apart
  const std::string smd = dir.Write("art/crate.smd", "version 1\n");
  std::string project =
      "\"Model Compiler/Model File\" \"props/crate.mdl\"\r\n"
      "\"Model Compiler/Model Options/Prop Type\" \"1\"\r\n"
      "\"Model Compiler/Phy SMD Check\" \"1\"\r\n"
      "\"Model Compiler/Reference SMD\" \"" +
      smd + "\"\r\n";
  for (int i = 0; i < 90000; ++i) {
    const std::string group = "\"Model Compiler/Animation" + std::to_string(i);
    project += group + "/Name\" \"sequence_" + std::to_string(i) + "\"\r\n" + group +
               "/SMD Name\" \"animations/a_rather_long_animation_file_name.smd\"\r\n";
  }
  const std::string sc = dir.Write("crate.sc", project);
  const std::string qc = dir.File("art/crate.qc");
  const std::vector<std::string> command = {kilnworks, "qc", sc, "--materials", "props"};
  double whole = 0;
  ASSERT_EQ(RunToEnd(command, &whole), 0);
  const std::string written = ReadFile(qc);
  ASSERT_GT(written.size(), 5u << 20);
  const std::string earlier = "$modelname \"props/earlier.mdl\"\r\n";

  KillTally tally;
  for (double fraction : kKillFractions) {
    dir.Write("art/crate.qc", earlier);
    tally.kills += RunAndKill(command, Delay(whole, fraction));
    const std::string now = ReadFile(qc);
    const bool asBefore = now == earlier, asAfter = now == written;
    EXPECT_TRUE(asBefore || asAfter)
        << "killed at " << fraction << " of a run: " << now.size() << " bytes, neither QC";
    tally.asBefore += asBefore;
    tally.asAfter += asAfter;
    std::vector<std::string> left = TakeLeftovers(dir.path() / "art", {"crate.qc", "crate.smd"});
    if (!left.empty()) {
      ++tally.leftovers;
      tally.leftoverName = left.front();
      EXPECT_TRUE(asBefore) << "a file was left beside a replaced QC: " << left.front();
    }
  }
  unsetenv("XDG_CONFIG_HOME");
  tally.Print("qc");
  EXPECT_GT(tally.asBefore, 0);
  EXPECT_GT(tally.asAfter, 0);
}

TEST(NothingLost, ProjectSaveKilledLeavesAWholeProjectFile) {
  KillSaveLoop(KW_PROJECT_SAVE_LOOP, "big.sc", "project file save");
}

TEST(NothingLost, SettingsWriteKilledLeavesAWholeSettingsFile) {
  KillSaveLoop(KW_SETTINGS_SAVE_LOOP, "kilnworks.ini", "settings write");
}

}  // namespace
}  // namespace kw::test
