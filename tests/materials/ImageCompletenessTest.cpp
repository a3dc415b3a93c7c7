// Images cut short: FreeImage decoded a TGA of an 18-byte header, and TGAs, PSDs and BMPs cut
// part-way, into pictures whose missing part was uninitialised memory, and took a JPEG without
// its end with a warning only. Each is refused with its reason, and no TGA is written.
#include "materials/ImageCompleteness.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "materials/ImageConversion.h"
#include "materials/ImageFiles.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

using test::TempDir;

// A picture with detail everywhere (a JPEG of it has a scan of real length).
test::Pixel Pattern(unsigned x, unsigned y) {
  return test::Uniform(static_cast<unsigned char>(x * 37 + y * 11),
                       static_cast<unsigned char>(x * y), static_cast<unsigned char>(y * 53));
}

// The file as FreeImage saves it, with the given flags (run-length TGA: TARGA_SAVE_RLE).
std::string Saved(const TempDir& dir, const std::string& name, int flags = 0) {
  const std::string path = dir.File(name);
  EXPECT_TRUE(test::WriteImage(path, 64, 48, 24, Pattern));
  if (flags != 0) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0);
    EXPECT_TRUE(bitmap && FreeImage_Save(format, bitmap, path.c_str(), flags));
    if (bitmap) FreeImage_Unload(bitmap);
  }
  return test::ReadFile(path);
}

TEST(CutShortImages, AreRefusedAndAWholeOneConverts) {
  TempDir dir;
  struct Kind {
    const char* name;
    int flags;
  };
  const Kind kinds[] = {{"raw.tga", 0},
                        {"rle.tga", TARGA_SAVE_RLE},
                        {"photo.jpg", 0},
                        {"layers.psd", 0},
                        {"plain.bmp", 0}};
  std::filesystem::create_directories(dir.File("out"));
  for (const Kind& kind : kinds) {
    const std::string whole = Saved(dir, kind.name, kind.flags);
    ASSERT_GT(whole.size(), 200u) << kind.name;
    // The header alone (the 18 bytes of a TGA's), half the file, all but the last 30 bytes (past
    // the 26-byte footer a TGA ends with).
    for (size_t size : {size_t{18}, whole.size() / 2, whole.size() - 30}) {
      SCOPED_TRACE(std::string(kind.name) + " cut to " + std::to_string(size));
      const std::string cut = dir.Write(std::string("cut_") + kind.name, whole.substr(0, size));
      test::RecordingPrompts prompts;
      std::string log;
      EXPECT_EQ(ConvertToTga(prompts, cut, dir.File("out"), log), "");
      ASSERT_EQ(prompts.prompts.size(), 1u);
      EXPECT_EQ(prompts.prompts[0].title, "TGA Error");
      EXPECT_TRUE(std::filesystem::is_empty(dir.File("out"))) << log;
    }
    SCOPED_TRACE(kind.name);
    test::RecordingPrompts prompts;
    std::string log;
    const std::string made =
        ConvertToTga(prompts, dir.Write(kind.name, whole), dir.File("out"), log);
    EXPECT_NE(made, "") << log;
    EXPECT_TRUE(prompts.prompts.empty());
    std::filesystem::remove(made);
  }
}

// The walk itself, on bytes: a cut anywhere in the pixel data of a run-length TGA, in the scan of
// a JPEG or before its end marker is found; a whole file is not.
TEST(MissingPixelData, FindsEveryCutOfTheData) {
  TempDir dir;
  const struct {
    const char* name;
    int flags;
    image::CheckedKind kind;
    size_t pixelStart;  // cuts from here on are checked (the header's own damage is the reader's)
    size_t tail;        // bytes after the pixel data (a TGA's footer)
  } files[] = {{"rle.tga", TARGA_SAVE_RLE, image::CheckedKind::Tga, 18, 26},
               {"photo.jpg", 0, image::CheckedKind::Jpeg, 2, 0},
               {"layers.psd", 0, image::CheckedKind::Psd, 26, 0},
               {"plain.bmp", 0, image::CheckedKind::Bmp, 54, 0}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string whole = Saved(dir, f.name, f.flags);
    EXPECT_EQ(image::MissingPixelData(f.kind, whole), std::nullopt);
    size_t missed = 0;
    for (size_t size = f.pixelStart; size < whole.size() - f.tail; ++size)
      if (!image::MissingPixelData(f.kind, std::string_view(whole).substr(0, size))) ++missed;
    EXPECT_EQ(missed, 0u);
  }
}

// A GIF as its blocks lie (the walk reads no pixel): a 2 x 2 screen, its colour table, one image.
std::string Gif(uint16_t imageWidth) {
  std::string g = "GIF89a";
  g += std::string("\x02\x00\x02\x00\x80\x00\x00", 7);      // screen 2 x 2, a 2-colour table
  g += std::string("\x00\x00\x00\xff\xff\xff", 6);          // the table
  g += std::string("\x21\xf9\x04\x00\x00\x00\x00\x00", 8);  // a graphic control extension
  g += std::string("\x2c\x00\x00\x00\x00", 5);              // an image at 0, 0
  g += static_cast<char>(imageWidth & 0xff);
  g += static_cast<char>(imageWidth >> 8);
  g += std::string("\x02\x00\x00\x02\x02\x44\x01\x00\x3b", 9);  // 2 high, data, trailer
  return g;
}

// FreeImage writes each image of a GIF into a picture of the screen's size without clipping: an
// image wider than the screen wrote past the picture's memory (found by the image fuzz target).
TEST(MissingPixelData, AGifImageMustLieInsideItsScreenAndItsBlocksBeWhole) {
  const std::string whole = Gif(2);
  EXPECT_EQ(image::MissingPixelData(image::CheckedKind::Gif, whole), std::nullopt);
  const std::optional<std::string> wide =
      image::MissingPixelData(image::CheckedKind::Gif, Gif(131));
  ASSERT_TRUE(wide);
  EXPECT_NE(wide->find("131 x 2"), std::string::npos) << *wide;
  size_t missed = 0;
  for (size_t size = 0; size < whole.size(); ++size)
    if (!image::MissingPixelData(image::CheckedKind::Gif, std::string_view(whole).substr(0, size)))
      ++missed;
  EXPECT_EQ(missed, 0u);
}

}  // namespace
}  // namespace kw
