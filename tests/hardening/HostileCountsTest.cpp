// Counts that a small model states but cannot back, found by the sweeps and the decompile fuzz
// target: the job refuses the record with a message that names it and writes next to nothing.
// A file size limit guards each case, so that a regression fails the test instead of filling
// the disk.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "decompiler/format/SequenceRecords.h"
#include "decompiler/format/StudioHeader.h"
#include "decompiler/job/DecompileRun.h"
#include "hardening/FileSizeLimit.h"

namespace kw::test {
namespace {

constexpr uint64_t kLargestFile = uint64_t{64} << 20;

uint64_t BytesIn(const std::string& folder) {
  uint64_t total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) total += entry.file_size();
  return total;
}

struct CountCase {
  const char* name;
  int bones;
  int32_t frames;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimationFrameCount : public testing::TestWithParam<CountCase> {};

// Every frame is a "time" line even when there are no bones to follow it.
TEST_P(AnimationFrameCount, IsRefusedWhenTheFileCannotBackIt) {
  ModelDescription d;
  d.bones.clear();
  for (int b = 0; b < GetParam().bones; ++b)
    d.bones.push_back(MdlBone{.name = std::string("b").append(std::to_string(b)), .parent = b - 1});
  d.animations = {
      MdlAnimation{.name = "endless", .frameCount = GetParam().frames, .data = {-1, {}}},
      MdlAnimation{.name = "fine", .frameCount = 2, .data = {-1, {}}}};
  d.sequences = {MdlSequence{.label = "endless", .animations = {0}},
                 MdlSequence{.label = "fine", .animations = {1}}};
  FileSizeLimit limit(kLargestFile);
  DecompileRun run(d);
  EXPECT_LT(BytesIn(run.out()), uint64_t{1} << 20);
  const std::string claim = std::string("animation \"endless\" claims ")
                                .append(std::to_string(GetParam().frames))
                                .append(" frames");
  EXPECT_NE(run.Log().find(claim), std::string::npos) << run.Log();
  EXPECT_FALSE(run.Exists("endless.smd"));
  EXPECT_TRUE(run.Exists("fine.smd"));  // the job goes on with the next animation
}

INSTANTIATE_TEST_SUITE_P(Counts, AnimationFrameCount,
                         testing::Values(CountCase{"NoBonesTwoBillionFrames", 0, 2000000000},
                                         CountCase{"NoBonesFiveMillionFrames", 0, 5000000},
                                         CountCase{"OneBoneTwoBillionFrames", 1, 2000000000}),
                         [](const testing::TestParamInfo<CountCase>& item) {
                           return std::string(item.param.name);
                         });

// A frame count times a bone count past what 64 bits hold (found by the decompile fuzz target
// under the undefined-behaviour sanitizer): the animation is refused all the same.
TEST(HostileCounts, FramesTimesBonesPastSixtyFourBitsAreRefused) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.animations = {MdlAnimation{.name = "endless", .frameCount = INT32_MAX, .data = {-1, {}}}};
  d.sequences = {MdlSequence{.label = "endless", .animations = {0}}};
  ModelFileSet files = BuildModelFiles(d);
  Patch<int32_t>(files.mdl, offsetof(StudioHeader, boneCount), 1685024047);
  DecompileRun run;
  run.mdlPath = WriteModelFiles(files, run.dir.str(), "model", d);
  FileSizeLimit limit(kLargestFile);
  run.Run();
  EXPECT_LT(BytesIn(run.out()), uint64_t{1} << 20);
  EXPECT_FALSE(run.Exists("endless.smd"));
  EXPECT_FALSE(run.result.Succeeded()) << run.Log();
}

// A blend grid of the most negative sizes: the cell offset overflowed (found by the decompile
// fuzz target under the undefined-behaviour sanitizer). The sequence is reported, the job ends.
TEST(HostileCounts, ABlendGridOfTheMostNegativeSizesIsOutsideTheFile) {
  ModelDescription d;
  d.bones = {MdlBone{.name = "root"}};
  d.animations = {MdlAnimation{.name = "idle", .frameCount = 2}};
  d.sequences = {MdlSequence{.label = "idle"}, MdlSequence{.label = "grid"}};
  ModelFileSet files = BuildModelFiles(d);
  const auto header = Peek<StudioHeader>(files.mdl, 0);
  const size_t grid = size_t(header.sequenceOffset) + sizeof(SequenceRecord);
  for (size_t field : {offsetof(SequenceRecord, groupSize0), offsetof(SequenceRecord, groupSize1)})
    Patch<int32_t>(files.mdl, grid + field, INT32_MIN);
  DecompileRun run;
  run.mdlPath = WriteModelFiles(files, run.dir.str(), "model", d);
  run.Run();
  EXPECT_TRUE(run.result.completed) << run.Log();
  EXPECT_NE(run.Log().find("of the animation table of a sequence lies outside the file"),
            std::string::npos)
      << run.Log();
  EXPECT_TRUE(run.Exists("idle.smd"));
}

// The fuzz target's input that first showed it: 1.4 KB of model that wrote 32 GB of "time"
// lines. Its header of lengths splits it as the fuzz target does.
TEST(HostileCounts, TheFuzzReproducerIsRefusedWithinBounds) {
  const std::string input =
      ReadFile(std::string(KW_HARDENING_DATA) + "/decompile-no-bones-endless-frames.bin");
  ASSERT_GT(input.size(), 13u);
  auto length = [&](int i) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= uint32_t(uint8_t(input[1 + 4 * i + b])) << (8 * b);
    return v;
  };
  const std::string mdl = input.substr(13, length(0));
  const std::string vtx = input.substr(13 + mdl.size(), length(1));
  DecompileRun run;
  run.mdlPath = run.dir.Write("fuzz.mdl", mdl);
  run.dir.Write("fuzz.dx90.vtx", vtx);
  FileSizeLimit limit(kLargestFile);
  run.Run(input[0] & 3);
  EXPECT_LT(BytesIn(run.out()), uint64_t{1} << 20);
  EXPECT_NE(run.Log().find(" claims "), std::string::npos) << run.Log();
}

}  // namespace
}  // namespace kw::test
