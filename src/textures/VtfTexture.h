// A VTF file as read: the header facts, the resources of version 7.3 and later, and the file's
// bytes, with the place of every image in them checked when the file was read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "textures/VtfFormats.h"

namespace kw::vtf {

// Resource tags: three bytes, kept in the low bytes of a number in file order.
inline constexpr uint32_t kLowResTag = 0x01;
inline constexpr uint32_t kImageTag = 0x30;
inline constexpr uint32_t kCrcTag = 0x435243;        // "CRC"
inline constexpr uint32_t kLodTag = 0x444F4C;        // "LOD"
inline constexpr uint32_t kSettingsTag = 0x4F5354;   // "TSO"
inline constexpr uint32_t kKeyValuesTag = 0x44564B;  // "KVD"
// A resource whose value is its data, with no chunk in the file.
inline constexpr uint8_t kResourceNoData = 0x02;

struct Resource {
  uint32_t tag = 0;
  uint8_t flags = 0;
  uint32_t value = 0;  // an offset into the file, or the data itself (kResourceNoData)
};

struct VtfInfo {
  uint32_t versionMajor = 7;
  uint32_t versionMinor = 0;
  uint32_t headerSize = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 1;
  uint32_t flags = 0;
  uint32_t frames = 1;
  uint32_t startFrame = 0;
  std::array<float, 3> reflectivity{};
  float bumpScale = 1.0f;
  ImageFormat format = ImageFormat::None;
  uint32_t mipCount = 1;
  ImageFormat lowResFormat = ImageFormat::None;
  uint32_t lowResWidth = 0;
  uint32_t lowResHeight = 0;
  uint32_t faces = 1;  // 6 or 7 (with the sphere map) for a cube map
  // Resources of 7.3 and later, every one as the file lists it; the known ones also below.
  std::vector<Resource> resources;
  std::optional<uint32_t> crc;
  std::optional<std::array<uint8_t, 2>> lodClamp;  // the largest mip levels used, u and v
  std::optional<uint32_t> settingsEx;
  std::string keyValues;
};

struct ImageIndex {
  uint32_t mip = 0;
  uint32_t frame = 0;
  uint32_t face = 0;
  uint32_t slice = 0;
};

struct VtfTexture {
  VtfInfo info;
  std::vector<uint8_t> bytes;  // the whole file
  uint64_t imageOffset = 0;    // the first byte of the smallest mip level's first image
  uint64_t lowResOffset = 0;   // of the low-res image, when there is one
};

uint32_t MipWidth(const VtfInfo& info, uint32_t mip);
uint32_t MipHeight(const VtfInfo& info, uint32_t mip);
uint32_t MipDepth(const VtfInfo& info, uint32_t mip);
// Bytes of all the image data (every mip level, frame, face and slice).
uint64_t ImageDataBytes(const VtfInfo& info);

// The stored bytes of one image (one slice); empty when the index is outside the texture.
std::span<const uint8_t> ImageData(const VtfTexture& texture, const ImageIndex& index);
// The low-res image's bytes; empty when the file has none.
std::span<const uint8_t> LowResData(const VtfTexture& texture);

}  // namespace kw::vtf
