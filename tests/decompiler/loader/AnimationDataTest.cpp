// Locating animation data: sections (the last frame of a long animation stands alone), blocks
// of the animation block file, the fall-back to earlier sections, and the block file conversion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoaderTestModels.h"
#include "decompiler/format/AnimBlockFile.h"
#include "support/TempDir.h"

namespace kw::test {
namespace {

using ::testing::HasSubstr;

// Section s of the animation holds one record for bone 10 + s, so the data tells its section.
MdlAnimation SectionedAnimation(int frames, int sectionFrames, std::vector<int32_t> blocks) {
  MdlAnimation a;
  a.name = "walk";
  a.frameCount = frames;
  a.sectionFrames = sectionFrames;
  // The list decides both the number of sections and where each one is stored, so it has to hold
  // frames / sectionFrames + 2 entries. The bone number is a byte, which leaves room for 246
  // sections.
  for (size_t s = 0; s < blocks.size(); ++s)
    a.sections.push_back(MdlAnimData{blocks[s], {MdlBoneAnim{.bone = uint8_t(10 + s)}}});
  return a;
}

// Turns the first byte of the record back into a section number: bone 11 means section 1. Nothing
// found gives -1, so a missed lookup cannot pass for section 0.
int SectionOf(const AnimationData& data) {
  return data.found() ? *data.file.Read<uint8_t>(data.pos, "bone") - 10 : -1;
}

struct SectionCase {
  int frame;
  int section;
  int frameInSection;
};

// The frame is divided by the section length: 45 / 30 gives section 1 and leaves frame 15. Frame
// 60 would give section 2 that way, but as the last of 61 frames it is expected in section 3 at
// frame 0.
TEST(GetAnimationData, FindsTheSectionOfEveryFrame) {
  ModelDescription d;
  d.animations = {SectionedAnimation(61, 30, {0, 0, 0, 0})};  // 61 / 30 + 2 sections
  Result<LoadedModel> m = LoadDescription(d);
  ASSERT_TRUE(m.ok()) << m.error();
  const SectionCase cases[] = {
      {0, 0, 0},   {29, 0, 29}, {30, 1, 0},
      {45, 1, 15}, {59, 1, 29}, {60, 3, 0},  // the last frame is stored by itself after the others
  };
  for (const SectionCase& c : cases) {
    Result<AnimationData> data = m->GetAnimationData(*m->Animation(0), c.frame);
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(SectionOf(*data), c.section) << c.frame;
    EXPECT_EQ(data->frame, c.frameInSection) << c.frame;
  }
}

// Block -1 is an answer and no error: the result is ok while found() is false, so a caller has to
// ask before reading at pos. Without sections the frame number comes back unchanged, here 4.
TEST(GetAnimationData, GivesNothingForBlockMinusOneAndTheRecordItselfOtherwise) {
  ModelDescription d;
  d.animations = {
      MdlAnimation{.name = "none", .data = {-1, {}}},
      MdlAnimation{.name = "here", .frameCount = 5, .data = {0, {MdlBoneAnim{.bone = 3}}}}};
  Result<LoadedModel> m = LoadDescription(d);
  ASSERT_TRUE(m.ok());
  Result<AnimationData> none = m->GetAnimationData(*m->Animation(0), 0);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->found());
  Result<AnimationData> here = m->GetAnimationData(*m->Animation(1), 4);
  ASSERT_TRUE(here.ok());
  EXPECT_TRUE(here->found());
  EXPECT_EQ(here->frame, 4);
  EXPECT_EQ(*here->file.Read<uint8_t>(here->pos, "bone"), 3);
}

TEST(GetAnimationData, ReadsBlocksOfTheBlockFileBesideTheModel) {
#ifdef _WIN32
  GTEST_SKIP() << "the decompiler joins its paths with '/', the test expects Windows' '\\'; both "
                  "name the file";
#endif
  TempDir dir;
  ModelDescription d;
  d.animBlockName = "models/sub/anims.ani";
  d.animations = {SectionedAnimation(61, 30, {1, 2, 2, 1})};
  std::string mdl = WriteModel(d, dir.str(), "m");
  Result<LoadedModel> m = LoadModel(mdl);
  ASSERT_TRUE(m.ok()) << m.error();
  Result<AnimationData> data = m->GetAnimationData(*m->Animation(0), 45);
  ASSERT_TRUE(data.ok()) << data.error();
  EXPECT_EQ(std::string(data->file.label()), "animation block file");
  EXPECT_EQ(SectionOf(*data), 1);
  Result<const AnimBlockFileImage*> file = m->AnimBlockFile();
  ASSERT_TRUE(file.ok());
  ASSERT_NE(*file, nullptr);
  EXPECT_EQ((*file)->path, dir.File("anims.ani"));
}

TEST(GetAnimationData, FallsBackToTheEndOfAnEarlierSectionWhenABlockIsMissing) {
  ModelDescription d;
  d.animBlockName = "models/absent.ani";
  // Section 0 lies in block 0, inside the model file, while the other three need the block file.
  d.animations = {SectionedAnimation(61, 30, {0, 1, 1, 1})};
  ModelFileSet files = BuildModelFiles(d);
  files.ani.clear();  // the block file is not there
  TempDir dir;
  Result<LoadedModel> m = LoadModel(WriteModelFiles(files, dir.str(), "m", d));
  ASSERT_TRUE(m.ok()) << m.error();
  Result<AnimationData> data = m->GetAnimationData(*m->Animation(0), 45);
  ASSERT_TRUE(data.ok()) << data.error();
  // Frame 45 belongs to section 1, whose block is gone. The search goes back to section 0 and
  // stays on its last frame, 30 - 1 = 29.
  EXPECT_EQ(SectionOf(*data), 0);
  EXPECT_EQ(data->frame, 29);
  // A block whose file is absent gives an ok result around an empty optional, so a caller has to
  // test both levels.
  Result<std::optional<AnimBlockData>> block = m->GetAnimBlockData(1);
  ASSERT_TRUE(block.ok());
  EXPECT_FALSE(block->has_value());
}

TEST(GetAnimationData, OpensNoBlockFileForAModelName) {
#ifdef _WIN32
  GTEST_SKIP() << "the decompiler joins its paths with '/', the test expects Windows' '\\'; both "
                  "name the file";
#endif
  TempDir dir;
  ModelDescription d;
  d.animBlockName = "models/m.MDL";
  d.animations = {MdlAnimation{.data = {1, {MdlBoneAnim{.bone = 1}}}}};
  ModelFileSet files = BuildModelFiles(d);
  std::string mdl = WriteModelFiles(files, dir.str(), "m", d);  // writes dir/m.MDL as "block file"
  Result<LoadedModel> m = LoadModel(mdl);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(*m->AnimBlockFile(), nullptr);
  Result<AnimationData> data = m->GetAnimationData(*m->Animation(0), 0);
  ASSERT_TRUE(data.ok());
  EXPECT_FALSE(data->found());
}

TEST(GetAnimationData, RefusesSectionsAndDataOutsideTheFile) {
  ModelDescription d;
  d.animations = {SectionedAnimation(61, 30, {0, 0, 0, 0})};
  ModelFileSet files = BuildModelFiles(d);
  Result<LoadedModel> m = LoadImages(files);
  // The copies patched below keep the layout, so the record position found in the intact model
  // serves for both.
  const int64_t anim = m->Animation(0)->pos;
  ModelFileSet huge = files;
  // Sections of one frame need 2000000000 / 1 + 2 = 2000000002 entries. That count still fits 32
  // bits, but its size of 16000000016 bytes does not. The table is refused as a whole, although
  // frame 5 asks only for an early entry.
  Patch<int32_t>(huge.mdl, anim + offsetof(AnimationRecord, frameCount), 2000000000);
  Patch<int32_t>(huge.mdl, anim + offsetof(AnimationRecord, sectionFrames), 1);
  Result<LoadedModel> h = LoadImages(huge);
  Result<AnimationData> far = h->GetAnimationData(*h->Animation(0), 5);
  ASSERT_FALSE(far.ok());
  EXPECT_THAT(far.error(), HasSubstr("section table of an animation (2000000002 x 8 bytes)"));

  ModelFileSet outside = files;
  // Zero section frames switch the sections off, so the lookup goes by animDataOffset, which then
  // points far behind the end of the image.
  Patch<int32_t>(outside.mdl, anim + offsetof(AnimationRecord, sectionFrames), 0);
  Patch<int32_t>(outside.mdl, anim + offsetof(AnimationRecord, animDataOffset), 1 << 30);
  Result<LoadedModel> o = LoadImages(outside);
  Result<AnimationData> data = o->GetAnimationData(*o->Animation(0), 0);
  ASSERT_FALSE(data.ok());
  EXPECT_THAT(data.error(), HasSubstr("data of animation \"walk\""));
  EXPECT_FALSE(o->GetAnimationData(*o->Animation(0), -1).ok());
}

// Block file conversion, on two animation records: A split into sections with a zero-frame
// cache, B without either but with a zero-frame span.
struct ConversionCase {
  // The version the file is written with; the other fields are the values expected after the
  // conversion.
  int32_t version;
  int32_t frameCountA, animBlockA, zeroFrameOffsetA;
  int16_t zeroFrameSpanB;
  int32_t zeroFrameCache;
};

// The two records start out the same in each case. From version 45, A drops from 20 frames in
// block 3 to one frame in block -1, which means no data. From 46, A keeps both but loses its
// zeroFrameOffset, and B loses its span. From 47, B keeps the span because its zeroFrameOffset is
// 0.
TEST(ConvertAnimBlockFile, BringsVersions45To47ToVersion48) {
  const ConversionCase cases[] = {
      {45, 1, -1, 0, 0, 0},  // sections cleared, zero frames cleared
      {46, 20, 3, 0, 0, 0},  // zero frames cleared everywhere
      {47, 20, 3, 0, 2, 1},  // zero frames cleared only where they have data
      {48, 20, 3, 5, 2, 0},  // unchanged
  };
  for (const ConversionCase& c : cases) {
    AnimationRecord a{}, b{};
    a.frameCount = 20;
    a.animBlock = 3;
    a.sectionFrames = 10;
    a.zeroFrameOffset = 5;
    a.zeroFrameCount = 1;
    a.fps = 30;
    b.frameCount = 7;
    b.zeroFrameSpan = 2;
    ModelDescription d;
    d.ani.version = c.version;
    d.ani.animations = {a, b};
    std::vector<uint8_t> image = BuildModelFiles(d).ani;
    ASSERT_TRUE(ConvertAnimBlockFile(image).ok());
    const int64_t at = Peek<int32_t>(image, offsetof(StudioHeader, animationOffset));
    // Records lie 100 bytes apart, so record 1 begins at at + 100. Four bytes are read, which is
    // why the 16-bit zeroFrameSpan is read separately below.
    auto field = [&](int64_t record, size_t offset) {
      return Peek<int32_t>(image, static_cast<size_t>(at + record * 100) + offset);
    };
    EXPECT_EQ(Peek<int32_t>(image, offsetof(StudioHeader, version)), 48);
    EXPECT_EQ(field(0, offsetof(AnimationRecord, frameCount)), c.frameCountA) << c.version;
    EXPECT_EQ(field(0, offsetof(AnimationRecord, animBlock)), c.animBlockA) << c.version;
    EXPECT_EQ(field(0, offsetof(AnimationRecord, zeroFrameOffset)), c.zeroFrameOffsetA)
        << c.version;
    // Fields before frameCount stay.
    EXPECT_EQ(Peek<float>(image, static_cast<size_t>(at) + offsetof(AnimationRecord, fps)), 30.0f);
    EXPECT_EQ(Peek<int16_t>(
                  image, static_cast<size_t>(at + 100) + offsetof(AnimationRecord, zeroFrameSpan)),
              c.zeroFrameSpanB)
        << c.version;
    // B has no sections, so its 7 frames survive even the version 45 conversion that cuts A to 1.
    EXPECT_EQ(field(1, offsetof(AnimationRecord, frameCount)), 7);
    EXPECT_EQ(Peek<int32_t>(image, offsetof(StudioHeader, zeroFrameCacheOffset)), c.zeroFrameCache)
        << c.version;
  }
}

TEST(ConvertAnimBlockFile, RefusesAFileWhoseTablesLeaveIt) {
  std::vector<uint8_t> tiny(40, 0);
  EXPECT_THAT(ConvertAnimBlockFile(tiny).error(), HasSubstr("too few for its header"));
  ModelDescription d;
  d.ani.version = 45;
  d.ani.animations = {AnimationRecord{}};
  std::vector<uint8_t> image = BuildModelFiles(d).ani;
  // 1 << 26 records of 100 bytes come to 6710886400 bytes, more than 32 bits can hold, so a size
  // worked out in 32 bits would come out wrong.
  Patch<int32_t>(image, offsetof(StudioHeader, animationCount), 1 << 26);
  EXPECT_THAT(ConvertAnimBlockFile(image).error(), HasSubstr("animation table"));
}

}  // namespace
}  // namespace kw::test
