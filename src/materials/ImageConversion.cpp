// ConvertToTga, ConvertToTgaWithAlpha and ConvertFromTga on FreeImage.
#include "materials/ImageConversion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <variant>

#include "common/Format.h"
#include "common/Paths.h"
#include "common/Prompts.h"
#include "common/Result.h"
#include "common/TextWriter.h"
#include "materials/FreeImageSupport.h"
#include "materials/ImageCompleteness.h"
#include "materials/StandardBitmap.h"
#include "materials/TgaOutput.h"

namespace kw {
namespace {

constexpr std::string_view kTgaErrorTitle = "TGA Error";

// Why a conversion failed; the box says it under its first line, since "Unable to create TGA
// file" alone says neither which file is at fault nor why.
struct ConversionError {
  std::string reason;
};

template <class T>
using Converted = std::variant<T, ConversionError>;

// The image as the file system names it: as given when such a file is there (a backslash is a
// character of a file name here), else with a Windows path's backslashes made slashes.
std::string SourcePath(std::string_view text) {
  std::error_code ec;
  const std::string given(text);
  if (std::filesystem::exists(given, ec)) return given;
  return ToForwardSlashes(text);
}

// source is a SourcePath: what follows its last slash is its file name, backslashes and all.
std::string TgaDestination(std::string_view folder, std::string_view source) {
  std::string destination = ToForwardSlashes(folder);
  if (destination.empty() || destination.back() != '/') destination += '/';
  const size_t slash = source.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? source : source.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return destination + std::string(name) + ".tga";
  return destination + std::string(name.substr(0, dot + 1)) + "tga";
}

void TellUnableToCreate(Prompts& prompts, const std::string& destination,
                        const std::string& reason = {}) {
  std::string text = StrPrintf("Unable to create TGA file %s\n", destination.c_str());
  if (!reason.empty()) text += reason + "\n";
  prompts.Tell(text, kTgaErrorTitle, PromptIcon::Error);
}

ConversionError Unreadable(const std::string& path) {
  std::string why = image::TakeFreeImageMessage();
  // A file that cannot even be opened says so with the system's reason ("Permission denied").
  if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    std::fclose(file);
  else
    return {StrPrintf("Unable to read %s: %s", path.c_str(), std::strerror(errno))};
  std::string reason = StrPrintf("Unable to read %s as an image", path.c_str());
  if (!why.empty()) reason += " (" + why + ")";
  return {reason};
}

image::CheckedKind KindOf(FREE_IMAGE_FORMAT format) {
  switch (format) {
    case FIF_TARGA:
      return image::CheckedKind::Tga;
    case FIF_JPEG:
      return image::CheckedKind::Jpeg;
    case FIF_PSD:
      return image::CheckedKind::Psd;
    case FIF_BMP:
      return image::CheckedKind::Bmp;
    case FIF_GIF:
      return image::CheckedKind::Gif;
    default:
      return image::CheckedKind::Other;
  }
}

// A file cut short would be decoded into a picture with whatever memory held where its pixels
// are missing: refused, with the reason.
std::optional<ConversionError> CutShort(FREE_IMAGE_FORMAT format, const std::string& path) {
  const image::CheckedKind kind = KindOf(format);
  if (kind == image::CheckedKind::Other) return std::nullopt;
  Result<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;  // the reader says why it cannot be read
  if (std::optional<std::string> missing = image::MissingPixelData(kind, *bytes))
    return ConversionError{
        StrPrintf("%s is not a whole image: %s", path.c_str(), missing->c_str())};
  return std::nullopt;
}

// Reads the header first and refuses an image whose texture would pass the limit before any
// pixel is decoded; formats without a header-only read are checked once decoded.
Converted<image::Bitmap> LoadWithinLimits(const std::string& path, const ImageLimits& limits) {
  image::TakeFreeImageMessage();  // a message about an earlier image is not this one's reason
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    return ConversionError{StrPrintf("%s is not a regular file", path.c_str())};
  FREE_IMAGE_FORMAT format = image::FormatOfFile(path);
  ImageHeader header = ReadImageHeader(format, path);
  if (header.status == HeaderRead::Unreadable) return Unreadable(path);
  if (header.status == HeaderRead::Read)
    if (auto tooLarge = TooLargeReason(path, header.size, limits))
      return ConversionError{*tooLarge};
  if (std::optional<ConversionError> cut = CutShort(format, path)) return *cut;
  image::Bitmap bitmap = image::Load(format, path);
  if (!bitmap) return Unreadable(path);
  ImageSize decoded{FreeImage_GetWidth(bitmap.get()), FreeImage_GetHeight(bitmap.get())};
  if (auto tooLarge = TooLargeReason(path, decoded, limits)) return ConversionError{*tooLarge};
  return bitmap;
}

// The grey values of the alpha source, stretched to width x height with the bilinear filter.
Converted<image::Bitmap> AlphaGrey(const std::string& alphaSource, unsigned width, unsigned height,
                                   const ImageLimits& limits) {
  Converted<image::Bitmap> loaded = LoadWithinLimits(alphaSource, limits);
  if (std::holds_alternative<ConversionError>(loaded)) return loaded;
  image::Bitmap standard = image::ToStandardBitmap(std::get<image::Bitmap>(loaded).get(), false);
  image::Bitmap grey(standard ? FreeImage_ConvertToGreyscale(standard.get()) : nullptr);
  if (grey &&
      (FreeImage_GetWidth(grey.get()) != width || FreeImage_GetHeight(grey.get()) != height))
    grey.reset(FreeImage_Rescale(grey.get(), static_cast<int>(width), static_cast<int>(height),
                                 FILTER_BILINEAR));
  if (!grey) return ConversionError{Unreadable(alphaSource).reason};
  return grey;
}

// Rescales with the bicubic filter unless both sides already are powers of two.
image::Bitmap ToPowerOfTwoSides(image::Bitmap bitmap) {
  uint32_t width = FreeImage_GetWidth(bitmap.get());
  uint32_t height = FreeImage_GetHeight(bitmap.get());
  if (IsPowerOfTwo(width) && IsPowerOfTwo(height)) return bitmap;
  return image::Bitmap(FreeImage_Rescale(bitmap.get(), static_cast<int>(PowerOfTwoSide(width)),
                                         static_cast<int>(PowerOfTwoSide(height)), FILTER_BICUBIC));
}

void LogAlphaReplacement(std::string& log, std::string_view source, std::string_view alphaSource) {
  log += "Replacing Alpha Channel in ";
  log += FileNamePart(source);
  log += " from ";
  log += FileNamePart(alphaSource);
  log += "\r\n";
}

// The picture as vtex will read it: 24- or 32-bit, the alpha source's grey in its alpha channel
// where one is given, power-of-two sides.
Converted<image::Bitmap> TgaPicture(const std::string& source, std::string_view alphaSource,
                                    const std::string& destination, const ImageLimits& limits,
                                    std::string& log) {
  Converted<image::Bitmap> loaded = LoadWithinLimits(source, limits);
  if (std::holds_alternative<ConversionError>(loaded)) return loaded;
  image::Bitmap& bitmap = std::get<image::Bitmap>(loaded);
  image::Bitmap grey;
  if (!alphaSource.empty()) {
    LogAlphaReplacement(log, source, alphaSource);
    std::string alphaPath = SourcePath(alphaSource);
    if (SameImageFile(alphaPath, destination))
      return ConversionError{StrPrintf(
          "The alpha source %s is the TGA to be written; it is left as it is", alphaPath.c_str())};
    Converted<image::Bitmap> alpha = AlphaGrey(alphaPath, FreeImage_GetWidth(bitmap.get()),
                                               FreeImage_GetHeight(bitmap.get()), limits);
    if (std::holds_alternative<ConversionError>(alpha)) return alpha;
    grey = std::move(std::get<image::Bitmap>(alpha));
  }
  image::Bitmap standard = image::ToStandardBitmap(bitmap.get(), grey != nullptr);
  bitmap.reset();
  if (!standard)
    return ConversionError{
        StrPrintf("Unable to convert %s to a 24- or 32-bit image", source.c_str())};
  if (grey) FreeImage_SetChannel(standard.get(), grey.get(), FICC_ALPHA);
  image::Bitmap scaled = ToPowerOfTwoSides(std::move(standard));
  if (!scaled) return ConversionError{StrPrintf("Unable to rescale %s", source.c_str())};
  return scaled;
}

// Saves the TGA's picture in the format; a format that cannot take it as it is (JPEG keeps no
// alpha, GIF only a palette) gets it reduced to 24 bits, then to a palette of 256 colours.
bool SaveInFormat(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const std::string& path) {
  if (!bitmap) return false;
  if (SaveImageReplacing(format, bitmap, path)) return true;
  image::Bitmap rgb(FreeImage_ConvertTo24Bits(bitmap));
  if (!rgb) return false;
  if (FreeImage_GetBPP(bitmap) != 24 && SaveImageReplacing(format, rgb.get(), path)) return true;
  image::Bitmap palette(FreeImage_ColorQuantize(rgb.get(), FIQ_WUQUANT));
  return palette && SaveImageReplacing(format, palette.get(), path);
}

std::string Failed(Prompts& prompts, const std::string& destination, const ConversionError& error,
                   std::string& log) {
  // A format without a log name leaves "Converting x from " open; the reason starts a line.
  if (!log.empty() && log.back() != '\n') log += "\r\n";
  log += "ERROR: " + error.reason + "\r\n";
  TellUnableToCreate(prompts, destination, error.reason);
  return {};
}

// The shared body of the two TGA conversions; alphaSource empty means no replacement.
std::string ConvertSourceToTga(Prompts& prompts, std::string_view sourceText,
                               std::string_view alphaSource, std::string_view folderText,
                               std::string& log, std::string_view sameFileWarning,
                               const ImageLimits& limits) {
  std::string source = SourcePath(sourceText);
  std::string destination = TgaDestination(folderText, source);
  if (SameImageFile(source, destination)) {
    log += sameFileWarning;
    return source;
  }
  FREE_IMAGE_FORMAT format = image::FormatOfFile(source);
  log += "Converting ";
  log += FileNamePart(source);
  log += " from ";
  if (std::string_view name = image::FormatLogName(format); !name.empty()) {
    log += name;
    log += " to TGA\r\n";
  }
  Converted<image::Bitmap> picture = TgaPicture(source, alphaSource, destination, limits, log);
  if (auto* error = std::get_if<ConversionError>(&picture))
    return Failed(prompts, destination, *error, log);
  Status saved = EnsureOutputFolder(ToForwardSlashes(folderText), log);
  if (saved) saved = SaveTgaReplacing(std::get<image::Bitmap>(picture).get(), destination);
  if (!saved) return Failed(prompts, destination, {saved.error()}, log);
  return destination;
}

}  // namespace

std::string TgaNameOf(std::string_view path) {
  std::string name(FileNamePart(path));
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + ".tga";
  return name.substr(0, dot + 1) + "tga";
}

std::string ConvertToTga(Prompts& prompts, std::string_view source,
                         std::string_view destinationFolder, std::string& log,
                         const ImageLimits& limits) {
  return ConvertSourceToTga(
      prompts, source, {}, destinationFolder, log,
      "WARNING, Source and destination files are the same, file is not checked\r\n", limits);
}

std::string ConvertToTgaWithAlpha(Prompts& prompts, std::string_view source,
                                  std::string_view alphaSource, std::string_view destinationFolder,
                                  std::string& log, const ImageLimits& limits) {
  return ConvertSourceToTga(
      prompts, source, alphaSource, destinationFolder, log,
      "WARNING, Source and destination files are the same, file is unmodified\r\n", limits);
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
