// Image conversion on real files: power-of-two sizes, the log lines, the alpha replacement, the
// same-file shortcut, the real names of folders, and the "TGA Error" box.
#include "materials/ImageConversion.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "materials/ImageFiles.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

using test::LoadedImage;
using test::RecordingPrompts;
using test::TempDir;
using test::Uniform;

TEST(PowerOfTwoRule, SidesAreRaisedToTheNextPowerOfTwo) {
  struct Case {
    uint32_t side, expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {255, 256}, {256, 256}, {300, 512}, {513, 1024}};
  for (const Case& c : cases) EXPECT_EQ(PowerOfTwoSide(c.side), c.expected) << c.side;
  EXPECT_TRUE(IsPowerOfTwo(0));
  EXPECT_FALSE(IsPowerOfTwo(300));
}

TEST(TgaName, ReplacesTheTextAfterTheLastDot) {
  EXPECT_EQ(TgaNameOf("C:\\art\\Wood.JPG"), "Wood.tga");
  EXPECT_EQ(TgaNameOf("/art/wood.v2.png"), "wood.v2.tga");
  EXPECT_EQ(TgaNameOf("/art.d/plain"), "plain.tga");
}

struct ToTgaCase {
  const char* name;
  unsigned width, height;
  unsigned expectedWidth, expectedHeight;
  const char* log;
};

class ConvertToTgaSizes : public ::testing::TestWithParam<ToTgaCase> {};

TEST_P(ConvertToTgaSizes, WritesPowerOfTwoTgaAndLogsTheFormat) {
  const ToTgaCase& c = GetParam();
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "out");
  std::string source = dir.File(c.name);
  ASSERT_TRUE(test::WriteImage(source, c.width, c.height, 24, [](unsigned x, unsigned) {
    return Uniform(static_cast<unsigned char>(x % 256), 90, 40);
  }));
  RecordingPrompts prompts;
  std::string log = "before\r\n";

  std::string tga = ConvertToTga(prompts, source, dir.File("out"), log);

  EXPECT_EQ(tga, dir.File("out") + "/" + TgaNameOf(c.name));
  EXPECT_EQ(log, std::string("before\r\n") + c.log);
  EXPECT_TRUE(prompts.prompts.empty());
  LoadedImage image(tga);
  EXPECT_EQ(FreeImage_GetFileType(tga.c_str(), 0), FIF_TARGA);
  EXPECT_TRUE(image.Facts().loaded);
  EXPECT_EQ(image.Facts().width, c.expectedWidth);
  EXPECT_EQ(image.Facts().height, c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertToTgaSizes,
    ::testing::Values(
        ToTgaCase{"photo.jpg", 300, 200, 512, 256, "Converting photo.jpg from JPEG to TGA\r\n"},
        ToTgaCase{"Tile.PNG", 256, 128, 256, 128, "Converting Tile.PNG from PNG to TGA\r\n"},
        ToTgaCase{"strip.bmp", 513, 1, 1024, 1, "Converting strip.bmp from BMP to TGA\r\n"},
        ToTgaCase{"square.tga", 64, 64, 64, 64, "Converting square.tga from TGA to TGA\r\n"},
        // A format without a log text: the line stops after " from ".
        ToTgaCase{"plain.ppm", 10, 16, 16, 16, "Converting plain.ppm from "}),
    [](const ::testing::TestParamInfo<ToTgaCase>& item) {
      std::string name = item.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(ConvertToTgaWithAlpha, GreyValuesOfTheAlphaSourceBecomeTheAlphaChannel) {
  TempDir dir;
  std::string base = dir.File("base.tga");
  std::string alpha = dir.File("mask.jpg");
  ASSERT_TRUE(test::WriteImage(base, 256, 256, 32,
                               [](unsigned, unsigned) { return Uniform(200, 100, 50, 255); }));
  // Left half dark, right half bright: the stretch to 256 x 256 must keep the halves apart.
  ASSERT_TRUE(test::WriteImage(alpha, 128, 128, 24, [](unsigned x, unsigned) {
    return x < 64 ? Uniform(30, 30, 30) : Uniform(220, 220, 220);
  }));
  std::filesystem::create_directories(dir.path() / "out");
  RecordingPrompts prompts;
  std::string log;

  std::string tga = ConvertToTgaWithAlpha(prompts, base, alpha, dir.File("out"), log);

  ASSERT_EQ(tga, dir.File("out") + "/base.tga");
  EXPECT_EQ(log,
            "Converting base.tga from TGA to TGA\r\n"
            "Replacing Alpha Channel in base.tga from mask.jpg\r\n");
  LoadedImage image(tga);
  ASSERT_EQ(image.Facts().bpp, 32u);
  EXPECT_EQ(image.Facts().width, 256u);
  EXPECT_NEAR(image.At(40, 128).a, 30, 6);
  EXPECT_NEAR(image.At(216, 128).a, 220, 6);
  EXPECT_EQ(image.At(216, 128).r, 200);
  EXPECT_EQ(image.At(216, 128).b, 50);
}

// A source that already is the TGA of the destination folder is neither read nor rewritten,
// whatever the letter case and slash kind of either path; its real name is returned.
TEST(ConvertToTga, SameFileShortcutIgnoresCaseAndSlashesButKeepsTheRealName) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Game" / "materialsrc");
  std::string source = dir.File("Game/materialsrc/Wood.tga");
  const std::string bytes = "not even an image";
  dir.Write("Game/materialsrc/Wood.tga", bytes);
  std::string folderOtherCase = dir.str() + "\\GAME\\MaterialSrc";
  std::string sourceBackslashed = dir.str() + "/Game\\materialsrc\\Wood.tga";

  struct Case {
    bool withAlpha;
    const char* warning;
  } cases[] = {
      {false, "WARNING, Source and destination files are the same, file is not checked\r\n"},
      {true, "WARNING, Source and destination files are the same, file is unmodified\r\n"},
  };
  for (const Case& c : cases) {
    RecordingPrompts prompts;
    std::string log;
    std::string result = c.withAlpha
                             ? ConvertToTgaWithAlpha(prompts, sourceBackslashed, dir.File("x.png"),
                                                     folderOtherCase, log)
                             : ConvertToTga(prompts, sourceBackslashed, folderOtherCase, log);
    EXPECT_EQ(result, source);
    EXPECT_EQ(log, c.warning);
    EXPECT_TRUE(prompts.prompts.empty());
    EXPECT_EQ(test::ReadFile(source), bytes);
  }
}

// The folder keeps its letter case: /…/Ann/Game is not /…/ann/game.
TEST(ConvertToTga, WritesIntoTheFolderUnderItsRealName) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Ann" / "Game");
  std::string source = dir.File("Wall.PNG");
  ASSERT_TRUE(
      test::WriteImage(source, 4, 4, 24, [](unsigned, unsigned) { return Uniform(1, 2, 3); }));
  RecordingPrompts prompts;
  std::string log;

  std::string tga = ConvertToTga(prompts, source, dir.File("Ann/Game"), log);

  EXPECT_EQ(tga, dir.File("Ann/Game") + "/Wall.tga");
  EXPECT_TRUE(std::filesystem::exists(tga));
  EXPECT_EQ(log, "Converting Wall.PNG from PNG to TGA\r\n");
}

// An RLE8 BMP: its header reads, but this FreeImage cannot decode the run-length pixels.
std::string Rle8Bmp() {
  auto le = [](std::string& s, unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8) s += static_cast<char>(v & 0xFF);
  };
  std::string pixels = {4, 0, 0, 0, 4, 1, 0, 0, 0, 1};  // two rows of four, end of bitmap
  std::string info;
  for (unsigned v : {40u, 4u, 2u}) le(info, v, 4);
  le(info, 1, 2);
  le(info, 8, 2);
  for (unsigned v : {1u, static_cast<unsigned>(pixels.size()), 2835u, 2835u, 2u, 0u})
    le(info, v, 4);
  std::string palette;
  le(palette, 0x00FF0000, 4);
  le(palette, 0x000000FF, 4);
  std::string file = "BM";
  unsigned offset = static_cast<unsigned>(14 + info.size() + palette.size());
  le(file, offset + static_cast<unsigned>(pixels.size()), 4);
  le(file, 0, 4);
  le(file, offset, 4);
  return file + info + palette + pixels;
}

// A failed conversion yields no path, one "TGA Error" box, and an "ERROR: " line that says why,
// for the row's log; nothing is left in the folder.
TEST(ConvertToTga, FailuresShowTheTgaErrorBoxLogTheReasonAndYieldNoPath) {
  TempDir dir;
  std::string garbage = dir.Write("broken.png", "this is no PNG");
  std::string rle = dir.Write("rle8.bmp", Rle8Bmp());
  std::string good = dir.File("good.png");
  ASSERT_TRUE(
      test::WriteImage(good, 4, 4, 24, [](unsigned, unsigned) { return Uniform(1, 2, 3); }));
  std::string fifo = dir.File("pipe.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string unknown = dir.Write("notes.xyz", "no image of any kind");
  struct Case {
    const char* what;
    std::string source;
    std::string folder;
    std::string destination;
    std::string error;  // the log's last line; the box says its reason too
  } cases[] = {
      {"unreadable source", garbage, dir.File("out"), dir.File("out") + "/broken.tga",
       "ERROR: Unable to read " + garbage + " as an image\r\n"},
      // A file that cannot be opened says the system's reason.
      {"missing source", dir.File("gone.png"), dir.File("out"), dir.File("out") + "/gone.tga",
       "ERROR: Unable to read " + dir.File("gone.png") + ": No such file or directory\r\n"},
      // A format without a log text leaves its "Converting" line open: the reason starts a line.
      {"unknown format", unknown, dir.File("out"), dir.File("out") + "/notes.tga",
       "Converting notes.xyz from \r\nERROR: Unable to read " + unknown + " as an image\r\n"},
      {"pixels FreeImage cannot decode", rle, dir.File("out"), dir.File("out") + "/rle8.tga",
       "ERROR: Unable to read " + rle +
           " as an image (Error encountered while decoding RLE8 BMP data)\r\n"},
      // No game folder to make materialsrc in: nothing is created at the root.
      {"folder outside a materialsrc tree", good, dir.File("elsewhere"),
       dir.File("elsewhere") + "/good.tga",
       "ERROR: The folder " + dir.File("elsewhere") + " does not exist\r\n"},
      // A FIFO named like an image is never opened: reading it would wait for ever.
      {"fifo", fifo, dir.File("out"), dir.File("out") + "/pipe.tga",
       "ERROR: " + fifo + " is not a regular file\r\n"},
      {"no game folder", good, dir.File("nogame") + "/materialsrc/props",
       dir.File("nogame") + "/materialsrc/props/good.tga",
       "ERROR: The folder " + dir.File("nogame") +
           "/materialsrc/props does not exist, nor the game folder " + dir.File("nogame") +
           " to make it in\r\n"},
  };
  std::filesystem::create_directories(dir.path() / "out");
  for (const Case& c : cases) {
    RecordingPrompts prompts;
    std::string log;
    EXPECT_EQ(ConvertToTga(prompts, c.source, c.folder, log), "") << c.what;
    ASSERT_EQ(prompts.prompts.size(), 1u) << c.what;
    const size_t reason = c.error.rfind("ERROR: ") + 7;
    EXPECT_EQ(prompts.prompts[0].text, "Unable to create TGA file " + c.destination + "\n" +
                                           c.error.substr(reason, c.error.size() - reason - 2) +
                                           "\n");
    EXPECT_EQ(prompts.prompts[0].title, "TGA Error");
    EXPECT_EQ(prompts.prompts[0].icon, PromptIcon::Error);
    ASSERT_GE(log.size(), c.error.size()) << c.what;
    EXPECT_EQ(log.substr(log.size() - c.error.size()), c.error) << c.what;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "out"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "nogame"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

TEST(ConvertToTga, AnImageThatCannotBeOpenedSaysTheSystemsReason) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop reads";
  TempDir dir;
  const std::string image = dir.File("locked.png");
  ASSERT_TRUE(
      test::WriteImage(image, 4, 4, 24, [](unsigned, unsigned) { return Uniform(1, 2, 3); }));
  std::filesystem::permissions(image, std::filesystem::perms::none);
  RecordingPrompts prompts;
  std::string log;
  EXPECT_EQ(ConvertToTga(prompts, image, dir.str(), log), "");
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Unable to create TGA file " + dir.File("locked.tga") +
                                         "\nUnable to read " + image + ": Permission denied\n");
}

// An alpha source that cannot be read fails the conversion: an opaque alpha in its place would
// make the whole texture glow or show.
TEST(ConvertToTgaWithAlpha, UnreadableAlphaSourceFailsTheConversion) {
  TempDir dir;
  std::string base = dir.File("base.jpg");
  ASSERT_TRUE(
      test::WriteImage(base, 8, 8, 24, [](unsigned, unsigned) { return Uniform(1, 2, 3); }));
  std::string mask = dir.Write("glow.png", "not an image");
  RecordingPrompts prompts;
  std::string log;

  EXPECT_EQ(ConvertToTgaWithAlpha(prompts, base, mask, dir.File("out"), log), "");

  std::string reason = "Unable to read " + mask + " as an image";
  EXPECT_EQ(log,
            "Converting base.jpg from JPEG to TGA\r\n"
            "Replacing Alpha Channel in base.jpg from glow.png\r\n"
            "ERROR: " +
                reason + "\r\n");
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text,
            "Unable to create TGA file " + dir.File("out") + "/base.tga\n" + reason + "\n");
}

TEST(ConvertFromTga, ConvertsToTheFormatOfTheDestinationName) {
  TempDir dir;
  std::string tga = dir.File("wall.tga");
  ASSERT_TRUE(test::WriteImage(tga, 8, 4, 32, [](unsigned x, unsigned) {
    return Uniform(test::Channel(x * 30), 60, 90, 128);
  }));
  struct Case {
    const char* name;
    FREE_IMAGE_FORMAT format;
    const char* log;
  } cases[] = {
      {"wall.png", FIF_PNG, "Converting wall.tga from TGA to PNG\r\n"},
      // JPEG keeps no alpha and GIF only a palette: the picture is reduced to what they take.
      {"wall.jpg", FIF_JPEG, "Converting wall.tga from TGA to JPEG\r\n"},
      {"wall.gif", FIF_GIF, "Converting wall.tga from TGA to GIF\r\n"},
      {"wall.bmp", FIF_BMP, "Converting wall.tga from TGA to BMP\r\n"},
  };
  for (const Case& c : cases) {
    RecordingPrompts prompts;
    std::string log = "tool output\r\n";
    EXPECT_TRUE(ConvertFromTga(prompts, tga, dir.File(c.name), log)) << c.name;
    EXPECT_EQ(log, std::string("tool output\r\n") + c.log);
    EXPECT_TRUE(prompts.prompts.empty()) << c.name;
    EXPECT_EQ(FreeImage_GetFileType(dir.File(c.name).c_str(), 0), c.format) << c.name;
    LoadedImage image(dir.File(c.name));
    EXPECT_EQ(image.Facts().width, 8u) << c.name;
  }
}

TEST(ConvertFromTga, TgaDestinationDoesNothingAndUnknownFormatShowsTheBox) {
  TempDir dir;
  std::string tga = dir.File("wall.tga");
  ASSERT_TRUE(test::WriteImage(tga, 4, 4, 24, [](unsigned, unsigned) { return Uniform(1, 2, 3); }));
  RecordingPrompts prompts;
  std::string log;
  EXPECT_FALSE(ConvertFromTga(prompts, tga, dir.File("copy.TGA"), log));
  EXPECT_EQ(log, "");
  EXPECT_TRUE(prompts.prompts.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("copy.TGA")));

  EXPECT_FALSE(ConvertFromTga(prompts, tga, dir.File("wall.vmt"), log));
  EXPECT_EQ(log, "Converting wall.tga from ");
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].text, "Unable to create TGA file " + dir.File("wall.vmt") + "\n");
  EXPECT_EQ(prompts.prompts[0].title, "TGA Error");
}

}  // namespace
}  // namespace kw
