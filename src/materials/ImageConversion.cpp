// ConvertToTga, ConvertToTgaWithAlpha and ConvertFromTga on FreeImage.
#include "materials/ImageConversion.h"

#include "common/Format.h"
#include "common/Paths.h"
#include "common/Prompts.h"
#include "materials/FreeImageSupport.h"

namespace kw {
namespace {

constexpr std::string_view kTgaErrorTitle = "TGA Error";

// Paths are compared as a Windows file system would: letter case and slash kind do not count,
// and a doubled separator names the same folder as a single one.
std::string ComparablePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

bool SameFile(std::string_view a, std::string_view b) {
  return EqualsIgnoringCase(ComparablePath(a), ComparablePath(b));
}

std::string TgaDestination(std::string_view folder, std::string_view source) {
  std::string destination = ToForwardSlashes(folder);
  if (destination.empty() || destination.back() != '/') destination += '/';
  return destination + TgaNameOf(source);
}

void TellUnableToCreate(Prompts& prompts, const std::string& destination) {
  prompts.Tell(StrPrintf("Unable to create TGA file %s\n", destination.c_str()), kTgaErrorTitle,
               PromptIcon::Error);
}

// Rescales with the bicubic filter unless both sides already are powers of two.
image::Bitmap ToPowerOfTwoSides(image::Bitmap bitmap) {
  if (!bitmap) return bitmap;
  uint32_t width = FreeImage_GetWidth(bitmap.get());
  uint32_t height = FreeImage_GetHeight(bitmap.get());
  if (IsPowerOfTwo(width) && IsPowerOfTwo(height)) return bitmap;
  image::Bitmap scaled(FreeImage_Rescale(bitmap.get(), static_cast<int>(PowerOfTwoSide(width)),
                                         static_cast<int>(PowerOfTwoSide(height)), FILTER_BICUBIC));
  return scaled;
}

// The grey values of the alpha source, stretched to the main image's size with the bilinear
// filter, become its alpha channel; an image without one stays as it was.
void ReplaceAlpha(FIBITMAP* target, const std::string& alphaSource) {
  if (!target) return;
  image::Bitmap alpha = image::Load(image::FormatOfFileName(alphaSource), alphaSource);
  if (!alpha) return;
  image::Bitmap grey(FreeImage_ConvertToGreyscale(alpha.get()));
  alpha.reset();
  if (!grey) return;
  unsigned width = FreeImage_GetWidth(target);
  unsigned height = FreeImage_GetHeight(target);
  if (FreeImage_GetWidth(grey.get()) != width || FreeImage_GetHeight(grey.get()) != height) {
    grey.reset(FreeImage_Rescale(grey.get(), static_cast<int>(width), static_cast<int>(height),
                                 FILTER_BILINEAR));
    if (!grey) return;
  }
  if (FreeImage_GetBPP(target) == 32) FreeImage_SetChannel(target, grey.get(), FICC_ALPHA);
}

// Saves the TGA's picture in the format; a format that cannot take it as it is (JPEG keeps no
// alpha, GIF only a palette) gets it reduced to 24 bits, then to a palette of 256 colours.
bool SaveInFormat(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const std::string& path) {
  if (!bitmap) return false;
  if (image::Save(format, bitmap, path)) return true;
  image::Bitmap rgb(FreeImage_ConvertTo24Bits(bitmap));
  if (!rgb) return false;
  if (FreeImage_GetBPP(bitmap) != 24 && image::Save(format, rgb.get(), path)) return true;
  image::Bitmap palette(FreeImage_ColorQuantize(rgb.get(), FIQ_WUQUANT));
  return palette && image::Save(format, palette.get(), path);
}

// The shared body of the two TGA conversions; alphaSource empty means no replacement.
std::string ConvertSourceToTga(Prompts& prompts, std::string_view sourceText,
                               std::string_view alphaSource, std::string_view folder,
                               std::string& log, std::string_view sameFileWarning) {
  std::string source = ToForwardSlashes(sourceText);
  std::string destination = TgaDestination(folder, source);
  if (SameFile(source, destination)) {
    log += sameFileWarning;
    return source;
  }
  FREE_IMAGE_FORMAT format = image::FormatOfFileName(source);
  log += "Converting ";
  log += FileNamePart(source);
  log += " from ";
  if (std::string_view name = image::FormatLogName(format); !name.empty()) {
    log += name;
    log += " to TGA\r\n";
  }
  image::Bitmap bitmap = image::Load(format, source);
  if (!alphaSource.empty()) {
    log += "Replacing Alpha Channel in ";
    log += FileNamePart(source);
    log += " from ";
    log += FileNamePart(alphaSource);
    log += "\r\n";
    ReplaceAlpha(bitmap.get(), ToForwardSlashes(alphaSource));
  }
  bitmap = ToPowerOfTwoSides(std::move(bitmap));
  if (!image::Save(FIF_TARGA, bitmap.get(), destination)) {
    TellUnableToCreate(prompts, destination);
    return {};
  }
  return destination;
}

}  // namespace

bool IsPowerOfTwo(uint32_t side) {
  return (side & (side - 1)) == 0;
}

uint32_t PowerOfTwoSide(uint32_t side) {
  if (IsPowerOfTwo(side)) return side;
  uint64_t power = 1;
  while (power < side) power <<= 1;
  return power > UINT32_MAX ? side : static_cast<uint32_t>(power);
}

std::string TgaNameOf(std::string_view path) {
  std::string name(FileNamePart(path));
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + ".tga";
  return name.substr(0, dot + 1) + "tga";
}

std::string ConvertToTga(Prompts& prompts, std::string_view source,
                         std::string_view destinationFolder, std::string& log) {
  return ConvertSourceToTga(
      prompts, source, {}, destinationFolder, log,
      "WARNING, Source and destination files are the same, file is not checked\r\n");
}

std::string ConvertToTgaWithAlpha(Prompts& prompts, std::string_view source,
                                  std::string_view alphaSource, std::string_view destinationFolder,
                                  std::string& log) {
  return ConvertSourceToTga(
      prompts, source, alphaSource, destinationFolder, log,
      "WARNING, Source and destination files are the same, file is unmodified\r\n");
}

bool ConvertFromTga(Prompts& prompts, std::string_view tgaPath, std::string_view destination,
                    std::string& log) {
  std::string target(destination);
  FREE_IMAGE_FORMAT format = image::FormatOfFileName(target);
  if (format == FIF_TARGA) return false;
  log += "Converting ";
  log += FileNamePart(tgaPath);
  log += " from ";
  if (std::string_view name = image::FormatLogName(format); !name.empty()) {
    log += "TGA to ";
    log += name;
    log += "\r\n";
  }
  image::Bitmap bitmap = image::Load(FIF_TARGA, std::string(tgaPath));
  if (!SaveInFormat(format, bitmap.get(), target)) {
    TellUnableToCreate(prompts, target);
    return false;
  }
  return true;
}

}  // namespace kw
