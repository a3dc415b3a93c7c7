// Fuzz target: an image (and an alpha source) from a stranger through the TGA conversion of the
// material compile: FreeImage's readers on our paths, the header checks against the pixel limit,
// the power-of-two rule and the alpha replacement. The input's first byte picks the file names
// (the kind is read from the content, the name only where FreeImage cannot tell) and whether a
// second image, split off by a two-byte length, is the alpha source.
//
// Besides crashes it checks: a refusal ends the log with an "ERROR: " line and tells the person;
// a TGA that was written has power-of-two sides within the limit, 32 bits when an alpha source
// was given; and nothing but that TGA is left in the output folder.
#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Prompts.h"
#include "materials/FreeImageSupport.h"
#include "materials/ImageConversion.h"
#include "materials/ImageSize.h"

namespace {

namespace fs = std::filesystem;
using kw::fuzz::Require;

// Small, so that an image the limit lets through stays well within the run's memory limit.
constexpr uint64_t kMaxPixels = 512 * 512;

constexpr const char* kNames[] = {"wood.tga", "wood.bmp", "wood.png", "wood.jpg",
                                  "wood.gif", "wood.dds", "wood.tif", "wood.psd"};

class CountingPrompts : public kw::Prompts {
 public:
  kw::PromptAnswer Show(std::string_view, std::string_view, kw::PromptIcon,
                        kw::PromptButtons) override {
    ++shown;
    return kw::PromptAnswer::Ok;
  }
  int shown = 0;
};

// A small picture saved in a format, for the seeds.
std::string Encoded(FREE_IMAGE_FORMAT format, unsigned width, unsigned height, unsigned bpp) {
  kw::image::EnsureFreeImage();
  kw::image::Bitmap bitmap(
      FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp)));
  if (!bitmap) return {};
  for (unsigned y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(y));
    for (unsigned x = 0; x < width * bpp / 8; ++x) line[x] = static_cast<BYTE>(x * 37 + y * 11);
  }
  FIMEMORY* memory = FreeImage_OpenMemory();
  std::string bytes;
  if (FreeImage_SaveToMemory(format, bitmap.get(), memory, 0)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  FreeImage_CloseMemory(memory);
  return bytes;
}

std::string Input(uint8_t mode, const std::string& image, const std::string& alpha = {}) {
  std::string input(1, static_cast<char>(mode));
  if (mode & 1) {
    input += static_cast<char>(image.size() & 0xff);
    input += static_cast<char>((image.size() >> 8) & 0xff);
  }
  return input + image + alpha;
}

int WriteSeeds(const std::string& folder) {
  struct Seed {
    const char* name;
    FREE_IMAGE_FORMAT format;
    uint8_t nameIndex;
    unsigned bpp;
  } seeds[] = {{"tga", FIF_TARGA, 0, 32}, {"bmp", FIF_BMP, 1, 24}, {"png", FIF_PNG, 2, 32},
               {"jpg", FIF_JPEG, 3, 24},  {"gif", FIF_GIF, 4, 8},  {"tif", FIF_TIFF, 6, 24}};
  int written = 0;
  for (const Seed& s : seeds) {
    std::string odd = Encoded(s.format, 3, 5, s.bpp), square = Encoded(s.format, 4, 4, s.bpp);
    if (odd.empty() || odd.size() > 0xffff) continue;
    const uint8_t name = static_cast<uint8_t>(s.nameIndex << 1);
    kw::fuzz::WriteSeed(folder, std::string(s.name) + "-3x5", Input(name, odd));
    kw::fuzz::WriteSeed(folder, std::string(s.name) + "-4x4-alpha",
                        Input(static_cast<uint8_t>(name | 1), square, odd));
    written += 2;
  }
  return written;
}

struct Split {
  std::string_view image, alpha;
  bool withAlpha = false;
  const char* name = kNames[0];
};

Split SplitInput(const uint8_t* data, size_t size) {
  Split split;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  if (all.empty()) return split;
  const uint8_t mode = data[0];
  split.name = kNames[(mode >> 1) % std::size(kNames)];
  all.remove_prefix(1);
  split.withAlpha = (mode & 1) != 0 && all.size() >= 2;
  if (!split.withAlpha) {
    split.image = all;
    return split;
  }
  const size_t length = static_cast<uint8_t>(all[0]) | size_t{static_cast<uint8_t>(all[1])} << 8;
  all.remove_prefix(2);
  split.image = all.substr(0, length);
  split.alpha = all.substr(std::min(length, all.size()));
  return split;
}

void CheckWrittenTga(const std::string& tga, bool withAlpha) {
  kw::image::Bitmap bitmap = kw::image::Load(FIF_TARGA, tga);
  Require(bitmap != nullptr, "the TGA written reads back");
  const unsigned width = FreeImage_GetWidth(bitmap.get()),
                 height = FreeImage_GetHeight(bitmap.get());
  Require(kw::IsPowerOfTwo(width) && kw::IsPowerOfTwo(height), "power-of-two sides");
  Require(uint64_t{width} * height <= kMaxPixels, "the TGA keeps within the pixel limit");
  const unsigned bpp = FreeImage_GetBPP(bitmap.get());
  Require(bpp == 24 || bpp == 32, "a 24- or 32-bit TGA");
  Require(!withAlpha || bpp == 32, "an alpha source gives a 32-bit TGA");
}

}  // namespace

KW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Split split = SplitInput(data, size);
  const fs::path root = kw::fuzz::ScratchFolder();
  const fs::path in = root / "in", out = root / "out";
  std::error_code ec;
  fs::remove_all(in, ec);
  fs::remove_all(out, ec);
  fs::create_directories(in);
  fs::create_directories(out);
  const std::string source = (in / split.name).string();
  kw::fuzz::WriteSeed(in.string(), split.name, split.image);
  std::string alphaSource;
  if (split.withAlpha) {
    alphaSource = (in / "mask.png").string();
    kw::fuzz::WriteSeed(in.string(), "mask.png", split.alpha);
  }

  CountingPrompts prompts;
  std::string log;
  const kw::ImageLimits limits{kMaxPixels};
  const std::string tga =
      split.withAlpha
          ? kw::ConvertToTgaWithAlpha(prompts, source, alphaSource, out.string(), log, limits)
          : kw::ConvertToTga(prompts, source, out.string(), log, limits);

  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    Require(entry.path().string() == tga, "nothing but the TGA in the output folder");
    ++files;
  }
  if (tga.empty()) {
    // The log goes with a finding, so that a reproducer shows what the conversion said.
    if (log.find("ERROR: ") == std::string::npos || prompts.shown != 1)
      std::fprintf(stderr, "log of the conversion:\n%s\n", log.c_str());
    Require(files == 0, "a refused image writes nothing");
    Require(log.rfind("\r\nERROR: ") != std::string::npos || log.rfind("ERROR: ", 0) == 0,
            "a refusal says why in the log");
    Require(prompts.shown == 1, "a refusal is told once");
    return 0;
  }
  Require(files == 1, "the TGA is in the output folder");
  CheckWrittenTga(tga, split.withAlpha);
  return 0;
}
