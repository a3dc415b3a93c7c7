// Every image kind of the table becomes a TGA vtex takes: read back with FreeImage, it has the
// power-of-two size, 24 bits (32 where there is alpha) and the source's colours and alpha.
#include <gtest/gtest.h>

#include <filesystem>

#include "materials/ImageConversion.h"
#include "materials/ImageKinds.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

using test::ImageKind;

// Runs once per row of the shared table: the row's source and a mask are written to a temporary
// folder, converted into its "out" subfolder, and the result is compared with the row's figures.
// The fixture holds no state; folder, prompts and log are local to each run.
class ImageKinds : public ::testing::TestWithParam<ImageKind> {};

TEST_P(ImageKinds, BecomeAStandardTgaWithTheirColoursAndAlpha) {
  const ImageKind& kind = GetParam();
  test::TempDir dir;
  std::string source = dir.File(kind.file);
  ASSERT_TRUE(test::MakeSource(kind, source));
  std::string mask = dir.File("mask.png");
  // Made for every row, though only rows with alphaSource pass it on. At half the base's size (32
  // x 16 for 64 x 32), it has to be stretched to fit.
  ASSERT_TRUE(test::MakeMask(mask, kind.width, kind.height));
  std::filesystem::create_directories(dir.path() / "out");
  test::RecordingPrompts prompts;
  std::string log;

  std::string tga = kind.alphaSource
                        ? ConvertToTgaWithAlpha(prompts, source, mask, dir.File("out"), log)
                        : ConvertToTga(prompts, source, dir.File("out"), log);

  ASSERT_EQ(tga, dir.File("out") + "/" + TgaNameOf(kind.file)) << log;
  EXPECT_TRUE(prompts.prompts.empty());
  // Only the first log line is compared; photo.jpg must be reported as PNG, from its content.
  EXPECT_EQ(log.substr(0, log.find("\r\n")),
            std::string("Converting ") + kind.file + " from " + kind.logFormat + " to TGA");
  EXPECT_EQ(FreeImage_GetFileType(tga.c_str(), 0), FIF_TARGA);
  test::LoadedImage image(tga);
  test::ImageFacts facts = image.Facts();
  ASSERT_TRUE(facts.loaded);
  EXPECT_EQ(facts.width, kind.tgaWidth);
  EXPECT_EQ(facts.height, kind.tgaHeight);
  ASSERT_EQ(facts.bpp, kind.tgaBpp);
  for (const test::Probe& probe : kind.probes) {
    test::Pixel got = image.At(probe.x, probe.y);
    SCOPED_TRACE(testing::Message() << "pixel " << probe.x << "," << probe.y);
    EXPECT_NEAR(got.r, probe.expected.r, kind.tolerance);
    EXPECT_NEAR(got.g, probe.expected.g, kind.tolerance);
    EXPECT_NEAR(got.b, probe.expected.b, kind.tolerance);
    if (facts.bpp == 32) {
      // Exact even where tolerance is 3: the mask is a lossless PNG, and the probes lie far from
      // the edge between its halves.
      EXPECT_EQ(got.a, probe.expected.a);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ImageKinds, ::testing::ValuesIn(test::ImageKinds()),
                         [](const ::testing::TestParamInfo<ImageKind>& param) {
                           // GoogleTest needs these names unique within the suite.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kw
