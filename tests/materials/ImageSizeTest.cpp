// Image bombs: a header that claims a huge picture is refused from the header alone, before any
// pixel is decoded (the files below hold no pixels at all, so a decode could only fail as
// unreadable); the limit counts the texture's pixels after the power-of-two rule.
#include "materials/ImageSize.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "materials/ImageConversion.h"
#include "materials/ImageFiles.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {
namespace {

using test::RecordingPrompts;
using test::TempDir;

void Le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) s += static_cast<char>(v & 0xFF);
}
void Be(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string TgaHeader(uint32_t width, uint32_t height) {
  std::string s = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // true colour, no colour map
  Le(s, width, 2);
  Le(s, height, 2);
  s += static_cast<char>(32);
  s += static_cast<char>(8);
  return s;  // 18 bytes, no pixels
}

std::string BmpHeader(int32_t width, int32_t height) {
  std::string s = "BM";
  Le(s, 54, 4);
  Le(s, 0, 4);
  Le(s, 54, 4);
  Le(s, 40, 4);
  Le(s, static_cast<uint32_t>(width), 4);
  Le(s, static_cast<uint32_t>(height), 4);
  Le(s, 1, 2);
  Le(s, 24, 2);
  for (int i = 0; i < 6; ++i) Le(s, 0, 4);
  return s;  // 54 bytes, no pixels
}

std::string PngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  Be(chunk, static_cast<uint32_t>(data.size()));
  std::string body = type + data;
  chunk += body;
  Be(chunk, Crc32(body));
  return chunk;
}

// A 1-bit grey PNG header with one IDAT chunk of junk: FreeImage stops reading at the IDAT.
std::string OneBitPng(uint32_t width, uint32_t height) {
  std::string ihdr;
  Be(ihdr, width);
  Be(ihdr, height);
  ihdr += std::string{1, 0, 0, 0, 0};
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", ihdr) + PngChunk("IDAT", "junk") +
         PngChunk("IEND", "");
}

std::string GifHeader(uint32_t screen, uint32_t frame) {
  std::string s = "GIF89a";
  Le(s, screen, 2);
  Le(s, screen, 2);
  s += std::string{0, 0, 0};
  s += static_cast<char>(0x2C);
  Le(s, 0, 4);
  Le(s, frame, 2);
  Le(s, frame, 2);
  s += std::string{0, 2};
  return s;
}

std::string DdsHeader(uint32_t width, uint32_t height) {
  std::string s = "DDS ";
  Le(s, 124, 4);
  Le(s, 0x1007, 4);
  Le(s, height, 4);
  Le(s, width, 4);
  s.resize(128, '\0');
  return s;
}

struct Bomb {
  const char* file;
  std::string bytes;
  const char* claim;  // "W x H pixels, W2 x H2 with power-of-two sides"
};

TEST(ImageBombs, AreRefusedFromTheirHeaderBeforeAnyPixelIsDecoded) {
  const Bomb bombs[] = {
      {"huge.tga", TgaHeader(65535, 65535), "65535 x 65535 pixels, 65536 x 65536"},
      {"flipped.bmp", BmpHeader(50000, -50000), "50000 x 50000 pixels, 65536 x 65536"},
      {"bits.png", OneBitPng(30001, 30001), "30001 x 30001 pixels, 32768 x 32768"},
      // FreeImage loads GIF and DDS only whole: our own header readers answer for them. A GIF's
      // first frame may be larger than its screen.
      {"screen.gif", GifHeader(65535, 16), "65535 x 65535 pixels, 65536 x 65536"},
      {"frame.gif", GifHeader(16, 40000), "40000 x 40000 pixels, 65536 x 65536"},
      {"huge.dds", DdsHeader(65536, 16384), "65536 x 16384 pixels, 65536 x 16384"},
  };
  for (const Bomb& bomb : bombs) {
    TempDir dir;
    std::string path = dir.Write(bomb.file, bomb.bytes);
    RecordingPrompts prompts;
    std::string log;

    EXPECT_EQ(ConvertToTga(prompts, path, dir.File("out"), log), "") << bomb.file;

    std::string reason = "Image too large: " + path + " is " + bomb.claim +
                         " with power-of-two sides; the limit (setting MaxImagePixels) is "
                         "67108864 pixels";
    EXPECT_NE(log.find("ERROR: " + reason + "\r\n"), std::string::npos) << log;
    ASSERT_EQ(prompts.prompts.size(), 1u) << bomb.file;
    EXPECT_EQ(prompts.prompts[0].text, "Unable to create TGA file " + dir.File("out") + "/" +
                                           TgaNameOf(bomb.file) + "\n" + reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
  }
}

// TGA headers FreeImage's reader trusts to its cost: each is refused as unreadable, before
// FreeImage sees it. The first, found by the image fuzz target, crashed the program: a colour map
// of 24832 entries of 0 bits made FreeImage allocate a negative size.
TEST(ImageBombs, TgaHeadersFreeImageCannotTakeAreRefused) {
  auto header = [](std::initializer_list<std::pair<size_t, unsigned char>> changes) {
    std::string bytes = TgaHeader(4, 4);
    for (auto [at, value] : changes) bytes[at] = static_cast<char>(value);
    return bytes;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"map of 0-bit entries",
       std::string("\xe2\x06\x0a\x00\x00\x00\x61\x00\x00\x10\x00\x00\x04\x00\x04\x00\x20\x28", 18)},
      {"colour map type 2", header({{1, 2}})},
      {"map of 0 entries", header({{1, 1}, {7, 24}})},
      {"image type 4", header({{2, 4}})},
      {"pixels of 7 bits", header({{16, 7}})},
      // Found by the image fuzz target: an identification field of 16 bytes in an 18-byte file
      // made FreeImage's run-length reader allocate a negative size and crash.
      {"identification field past the end",
       std::string("\x10\x00\x0a\x20\x40\x00\x00\x00\xff\xda\x08\x40\x00\x30\x03\x00\x20\x08", 18)},
      {"colour map past the end", header({{1, 1}, {5, 0}, {6, 1}, {7, 24}})},
  };
  for (const auto& [what, bytes] : cases) {
    TempDir dir;
    const std::string path = dir.Write("wood.tga", bytes);
    std::filesystem::create_directories(dir.path() / "out");
    RecordingPrompts prompts;
    std::string log;
    EXPECT_EQ(ConvertToTga(prompts, path, dir.File("out"), log), "") << what;
    EXPECT_NE(log.find("ERROR: Unable to read " + path + " as an image"), std::string::npos)
        << what << ": " << log;
    EXPECT_EQ(prompts.prompts.size(), 1u) << what;
  }
}

// The limit applies to the sides after the power-of-two rule: 300 x 200 makes 512 x 256.
TEST(ImageLimit, CountsThePixelsOfThePowerOfTwoTexture) {
  TempDir dir;
  std::string source = dir.File("wide.png");
  ASSERT_TRUE(test::WriteImage(source, 300, 200, 24,
                               [](unsigned, unsigned) { return test::Uniform(1, 2, 3); }));
  struct Case {
    uint64_t maxPixels;
    bool converted;
  } cases[] = {{512 * 256, true}, {512 * 256 - 1, false}, {300 * 200, false}};
  for (const Case& c : cases) {
    RecordingPrompts prompts;
    std::string log;
    std::string tga = ConvertToTga(prompts, source, dir.str(), log, ImageLimits{c.maxPixels});
    EXPECT_EQ(!tga.empty(), c.converted) << c.maxPixels << log;
    EXPECT_EQ(
        log.find("Image too large: " + source +
                 " is 300 x 200 pixels, 512 x 256 with power-of-two sides") != std::string::npos,
        !c.converted)
        << log;
  }
}

// The default, 8192 x 8192, is the largest texture the engine takes.
TEST(ImageLimit, DefaultAdmitsTheEnginesLargestTexture) {
  struct Case {
    ImageSize size;
    bool refused;
  } cases[] = {{{8192, 8192}, false},
               {{5000, 8000}, false},
               {{16384, 4096}, false},
               {{8192, 8193}, true},
               {{65535, 1025}, true},
               {{0xFFFFFFFFu, 0xFFFFFFFFu}, true},
               // Within the pixels, but a side of 65536 does not fit a TGA header's 16 bits.
               {{32768, 2}, false},
               {{32769, 2}, true},
               {{3, 33336}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(TooLargeReason("x.png", c.size, ImageLimits{}).has_value(), c.refused)
        << c.size.width << " x " << c.size.height;
}

TEST(ImageLimit, AnAlphaSourceIsCheckedToo) {
  TempDir dir;
  std::string base = dir.File("base.png");
  ASSERT_TRUE(
      test::WriteImage(base, 8, 8, 24, [](unsigned, unsigned) { return test::Uniform(1, 2, 3); }));
  std::string mask = dir.Write("mask.tga", TgaHeader(65535, 65535));
  RecordingPrompts prompts;
  std::string log;

  EXPECT_EQ(ConvertToTgaWithAlpha(prompts, base, mask, dir.str(), log), "");
  EXPECT_NE(log.find("ERROR: Image too large: " + mask), std::string::npos) << log;
}

TEST(ImageLimit, ComesFromTheSettingWithTheDefaultForNonsense) {
  struct Case {
    std::optional<int32_t> stored;
    uint64_t expected;
  } cases[] = {{std::nullopt, 8192ull * 8192ull},
               {4096 * 4096, 4096ull * 4096ull},
               {0, 8192ull * 8192ull},
               {-5, 8192ull * 8192ull}};
  for (const Case& c : cases) {
    MemorySettingsStore settings;
    if (c.stored)
      settings.WriteProfileInt(settings::kKilnworks, settings::kMaxImagePixels, *c.stored);
    EXPECT_EQ(ImageLimitsFromSettings(settings).maxPixels, c.expected);
  }
}

}  // namespace
}  // namespace kw
