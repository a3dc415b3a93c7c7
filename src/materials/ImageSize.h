// Image sizes before any pixel is decoded: the power-of-two rule, the size an image's header
// claims, and the limit on the texture it would make. A stranger's 18-byte TGA can claim
// 65535 x 65535 pixels; reading its header first keeps that claim from becoming 17 GB of memory.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/SettingsKeys.h"

namespace kw {

class SettingsStore;

// The power-of-two rule: 0 counts as a power of two; any other side is raised to the next power
// of two above it (300 -> 512, 513 -> 1024).
bool IsPowerOfTwo(uint32_t side);
uint32_t PowerOfTwoSide(uint32_t side);

struct ImageSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The pixels of the texture the image becomes: both sides after the power-of-two rule.
uint64_t TexturePixels(ImageSize size);

struct ImageLimits {
  // 8192 x 8192 by default, the largest texture the engine takes.
  uint64_t maxPixels = settings::kMaxImagePixels.defaultValue;
};

// The "MaxImagePixels" setting; a value of 0 or less stands for the default, so that a slip in
// the settings file cannot refuse every image.
ImageLimits ImageLimitsFromSettings(const SettingsStore& settings);

enum class HeaderRead {
  Read,        // size holds what the header claims
  Unreadable,  // the file is not an image of that format
  NeedsPixels  // the format has no header-only read: the size is known after decoding
};

struct ImageHeader {
  HeaderRead status = HeaderRead::Unreadable;
  ImageSize size;
};

// Reads only the header: FreeImage's FIF_LOAD_NOPIXELS where the format offers it, and small
// readers of our own for GIF and DDS, which FreeImage can only load whole.
ImageHeader ReadImageHeader(FREE_IMAGE_FORMAT format, const std::string& path);

// Why the image is refused, or nothing when its texture keeps within the limit and each of its
// power-of-two sides fits a TGA header.
std::optional<std::string> TooLargeReason(const std::string& path, ImageSize size,
                                          const ImageLimits& limits);

}  // namespace kw
