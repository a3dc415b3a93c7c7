// Where the images of a VTF lie: the smallest mip level first; within a level every frame,
// within a frame every face, within a face every depth slice.
#include "textures/VtfTexture.h"

#include <algorithm>

namespace kw::vtf {

namespace {

uint32_t Halved(uint32_t side, uint32_t mip) {
  return mip >= 32 ? 1 : std::max<uint32_t>(1, side >> mip);
}

uint64_t LevelBytes(const VtfInfo& info, uint32_t mip) {
  return ImageBytes(info.format, MipWidth(info, mip), MipHeight(info, mip), MipDepth(info, mip)) *
         info.frames * info.faces;
}

}  // namespace

uint32_t MipWidth(const VtfInfo& info, uint32_t mip) {
  return Halved(info.width, mip);
}
uint32_t MipHeight(const VtfInfo& info, uint32_t mip) {
  return Halved(info.height, mip);
}
uint32_t MipDepth(const VtfInfo& info, uint32_t mip) {
  return Halved(info.depth, mip);
}

uint64_t ImageDataBytes(const VtfInfo& info) {
  uint64_t total = 0;
  for (uint32_t mip = 0; mip < info.mipCount; ++mip) total += LevelBytes(info, mip);
  return total;
}

std::span<const uint8_t> ImageData(const VtfTexture& texture, const ImageIndex& index) {
  const VtfInfo& info = texture.info;
  if (index.mip >= info.mipCount || index.frame >= info.frames || index.face >= info.faces ||
      index.slice >= MipDepth(info, index.mip)) {
    return {};
  }
  uint64_t offset = texture.imageOffset;
  for (uint32_t mip = info.mipCount - 1; mip > index.mip; --mip) offset += LevelBytes(info, mip);
  uint32_t w = MipWidth(info, index.mip);
  uint32_t h = MipHeight(info, index.mip);
  uint64_t slice = ImageBytes(info.format, w, h, 1);
  uint64_t image = slice * MipDepth(info, index.mip);
  offset += (uint64_t{index.frame} * info.faces + index.face) * image + index.slice * slice;
  // The reader checked that all the image data lies in the file; this guards a texture that
  // was changed after reading.
  if (offset > texture.bytes.size() || slice > texture.bytes.size() - offset) return {};
  return {texture.bytes.data() + offset, static_cast<size_t>(slice)};
}

std::span<const uint8_t> LowResData(const VtfTexture& texture) {
  const VtfInfo& info = texture.info;
  if (info.lowResFormat == ImageFormat::None || info.lowResWidth == 0 || info.lowResHeight == 0) {
    return {};
  }
  uint64_t size = ImageBytes(info.lowResFormat, info.lowResWidth, info.lowResHeight, 1);
  uint64_t offset = texture.lowResOffset;
  if (size == 0 || offset > texture.bytes.size() || size > texture.bytes.size() - offset) {
    return {};
  }
  return {texture.bytes.data() + offset, static_cast<size_t>(size)};
}

}  // namespace kw::vtf
