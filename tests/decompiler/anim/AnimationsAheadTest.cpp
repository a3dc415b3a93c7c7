// Animation files written side by side: whatever the number of threads, the job writes the same
// files with the same bytes, names them the same way (clashing names included) and logs the
// same lines in the same order, each file met again logged again but written once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "decompiler/anim/StreamedAnimation.h"
#include "decompiler/job/DecompileJob.h"
#include "decompiler/job/DecompileRun.h"
#include "decompiler/work/WorkerPool.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// Streams on every other of 8 bones, different for each seed.
test::MdlAnimation Streamed(const char* name, int frames, int seed, int flags = 0) {
  return test::StreamedAnimation(name, frames, seed, 8, flags);
}

test::MdlSequence Sequence(const char* label, std::vector<int16_t> animations) {
  test::MdlSequence s;
  s.label = label;
  s.animations = std::move(animations);
  return s;
}

// Sequences and a blend grid that share animations, a delta animation met late, one without
// frames, two whose names differ in letter case only (one file gets "_2"), an inline one, and
// animations no sequence names (one of them delta).
test::ModelDescription SharedAnimations() {
  test::ModelDescription d;
  d.bones = test::ChainOfBones(8);
  d.animations = {Streamed("walk", 300, 1),       Streamed("Walk", 40, 2),
                  Streamed("@inline_run", 90, 3), Streamed("aim", 120, 4, kAnimationDelta),
                  Streamed("none", 0, 5),         Streamed("idle", 7, 6),
                  Streamed("spare", 500, 7),      Streamed("spare_delta", 30, 8, kAnimationDelta),
                  Streamed("jump", 200, 9)};
  test::MdlSequence grid = Sequence("grid", {0, 1, 5, 0, 8, 1});
  grid.blendCount = 6;
  grid.groupSize0 = 3;
  grid.groupSize1 = 2;
  d.sequences = {Sequence("idle", {5}),       grid,
                 Sequence("inline_run", {2}), Sequence("nothing", {4}),
                 Sequence("aim", {3}),        Sequence("again", {0}),
                 Sequence("jump", {8})};
  return d;
}

struct JobOutput {
  std::map<std::string, std::string> files;  // relative name -> bytes ("$cd" line aside)
  std::string log;                           // the output folder's path as "OUT"
};

JobOutput Decompile(const std::string& mdl, const std::string& out, unsigned threads) {
  fs::create_directories(out);
  JobLog log;
  test::RecordingPrompts prompts;
  DecompileJobParams params{mdl, out, 0};
  params.threads = threads;
  const DecompileJobResult result = RunDecompileJob(params, log, prompts);
  // Complete, with the one animation without frames ("none") skipped for the bind pose.
  EXPECT_TRUE(result.completed) << log.Snapshot();
  EXPECT_EQ(result.outcome.skippedRecords, 1) << log.Snapshot();
  EXPECT_EQ(result.outcome.filesNotWritten, 0) << log.Snapshot();
  JobOutput o;
  for (const auto& e : fs::recursive_directory_iterator(out))
    if (e.is_regular_file())
      o.files[fs::relative(e.path(), out).string()] = test::ReadFile(e.path().string());
  std::string& qc = o.files["hollowcast.qc"];
  qc = qc.substr(qc.find('\n'));
  o.log = log.Snapshot();
  for (size_t at; (at = o.log.find(out)) != std::string::npos;)
    o.log.replace(at, out.size(), "OUT");
  return o;
}

TEST(AnimationFilesAhead, EveryThreadCountWritesWhatOneThreadWrites) {
  test::TempDir dir;
  const std::string mdl = test::WriteModel(SharedAnimations(), dir.str(), "model");
  const JobOutput one = Decompile(mdl, dir.File("out1"), 1);
  ASSERT_TRUE(one.files.count("walk.smd") && one.files.count("Walk_2.smd"))
      << "the clash of walk and Walk is not in the files";
  EXPECT_EQ(one.files.count("none.smd"), 0u);
  for (unsigned threads : {2u, 3u, 8u, 0u}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const JobOutput many = Decompile(mdl, dir.File("out" + std::to_string(threads) + "x"), threads);
    EXPECT_EQ(many.log, one.log);
    ASSERT_EQ(many.files.size(), one.files.size());
    for (const auto& [name, bytes] : one.files) {
      const auto other = many.files.find(name);
      ASSERT_NE(other, many.files.end()) << name;
      EXPECT_TRUE(other->second == bytes) << name << " differs";
    }
  }
  // Each meeting logs its file: walk in two grid cells and one sequence, Walk in two cells.
  auto count = [&](const std::string& line) {
    size_t n = 0;
    for (size_t at = one.log.find(line); at != std::string::npos; at = one.log.find(line, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("Creating walk.smd\r\n"), 3u);
  EXPECT_EQ(count("Creating Walk_2.smd\r\n"), 2u);
  EXPECT_EQ(count("Creating jump.smd\r\n"), 2u);
  // The deltas subtract from the inline animation made before them: no reference file of ours.
  EXPECT_EQ(count("Creating hollowcast_delta.smd\r\n"), 0u);
  EXPECT_NE(one.files.at("hollowcast.qc").find(" subtract @inline_run 0"), std::string::npos);
}

}  // namespace
}  // namespace kw
