// One stored image of any engine format into pictures: 8-bit RGBA (what vtf2tga writes for the
// 8-bit formats; HDR tone-mapped for display) or the wide form that keeps 16-bit and float data.
#pragma once

#include <cstdint>
#include <span>

#include "common/Result.h"
#include "textures/Images.h"
#include "textures/VtfTexture.h"

namespace kw::vtf {

// `data` must hold ImageBytes(format, width, height, 1) bytes; fewer is an error.
Result<RgbaImage> DecodeRgba8(std::span<const uint8_t> data, ImageFormat format, uint32_t width,
                              uint32_t height);
// Only for formats whose samples are Unorm16 or Float; 8-bit formats are refused.
Result<WideImage> DecodeWide(std::span<const uint8_t> data, ImageFormat format, uint32_t width,
                             uint32_t height);

// One image of a texture (index outside the texture: an error naming it).
Result<RgbaImage> DecodeImage(const VtfTexture& texture, const ImageIndex& index);
Result<WideImage> DecodeWideImage(const VtfTexture& texture, const ImageIndex& index);
Result<RgbaImage> DecodeLowRes(const VtfTexture& texture);

// A half-precision float's value.
float HalfToFloat(uint16_t half);
// Linear light in 0..1 (clamped) to an 8-bit sRGB level: the display form of HDR data.
uint8_t ToneMap(float linear);

}  // namespace kw::vtf
