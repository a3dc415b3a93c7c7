// Writes a VTF: the frames of one image (each the top mip level), the whole mip chain below
// them, the low-res image (DXT1 of the level whose larger side is at most 16) and the header
// facts, in the layout vtex writes for version 7.4: the header, a resource directory of the
// low-res image, the image data and the CRC, then the low-res image and the image data with the
// smallest level first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/Result.h"
#include "textures/Images.h"
#include "textures/MipChain.h"
#include "textures/PixelEncode.h"
#include "textures/VtfFormats.h"

namespace kw::vtf {

struct VtfWriteSettings {
  uint32_t versionMinor = 4;  // 0 to 5; the resource directory from 3 on
  ImageFormat format = ImageFormat::DXT1;
  uint32_t flags = 0;
  uint32_t startFrame = 0;
  float bumpScale = 1.0f;
  std::optional<std::array<float, 3>> reflectivity;  // the frames' own when not given
  std::optional<uint32_t> crc;                       // no CRC resource when not given
  MipKind mipKind = MipKind::Colour;
  bool lowRes = true;
  EncodeOptions encode;
};

// Frames of equal sides between 1 and 65535; anything else is refused.
Result<std::vector<uint8_t>> WriteVtf(const std::vector<RgbaImage>& frames,
                                      const VtfWriteSettings& settings);

// The mean colour in linear light (each level to the power 2.2) over every pixel of every frame,
// as vtex figures a texture's reflectivity.
std::array<float, 3> Reflectivity(const std::vector<RgbaImage>& frames);

// The sides of the low-res image for a texture of these sides.
std::array<uint32_t, 2> LowResSize(uint32_t width, uint32_t height);

}  // namespace kw::vtf
