// The header is made field by field at the offsets the reader reads them from.
#include "textures/VtfWriter.h"

#include <cmath>
#include <cstring>

#include "textures/VtfTexture.h"

namespace kw::vtf {

namespace {

template <class T>
void PutAt(std::vector<uint8_t>& bytes, size_t pos, T value) {
  std::memcpy(bytes.data() + pos, &value, sizeof(T));
}

uint32_t LowResLevel(uint32_t width, uint32_t height) {
  uint32_t level = 0;
  while (std::max(width >> level, height >> level) > 16) ++level;
  return level;
}

Status CheckFrames(const std::vector<RgbaImage>& frames) {
  if (frames.empty()) return Fail(ErrorKind::Refused, "a texture needs at least one frame");
  if (frames.size() > 0xFFFF)
    return Fail(ErrorKind::Refused, "a texture holds at most 65535 frames");
  const RgbaImage& first = frames.front();
  if (first.width == 0 || first.height == 0 || first.width > 0xFFFF || first.height > 0xFFFF) {
    return Fail(ErrorKind::Refused, "a texture's sides are 1 to 65535 pixels");
  }
  for (const RgbaImage& f : frames) {
    if (f.width != first.width || f.height != first.height ||
        f.pixels.size() != uint64_t{f.width} * f.height * 4) {
      return Fail(ErrorKind::Refused, "every frame of a texture has the first frame's size");
    }
  }
  return Ok();
}

}  // namespace

std::array<uint32_t, 2> LowResSize(uint32_t width, uint32_t height) {
  uint32_t level = LowResLevel(width, height);
  return {std::max(1u, width >> level), std::max(1u, height >> level)};
}

std::array<float, 3> Reflectivity(const std::vector<RgbaImage>& frames) {
  std::array<double, 256> linear{};
  for (size_t i = 0; i < 256; ++i) linear[i] = std::pow(static_cast<double>(i) / 255.0, 2.2);
  double sum[3] = {0, 0, 0};
  uint64_t count = 0;
  for (const RgbaImage& frame : frames) {
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
      for (size_t c = 0; c < 3; ++c) sum[c] += linear[frame.pixels[i + c]];
      ++count;
    }
  }
  if (count == 0) return {0, 0, 0};
  return {static_cast<float>(sum[0] / static_cast<double>(count)),
          static_cast<float>(sum[1] / static_cast<double>(count)),
          static_cast<float>(sum[2] / static_cast<double>(count))};
}

Result<std::vector<uint8_t>> WriteVtf(const std::vector<RgbaImage>& frames,
                                      const VtfWriteSettings& settings) {
  if (Status ok = CheckFrames(frames); !ok) return ok.failure();
  if (settings.versionMinor > 5) return Fail(ErrorKind::Refused, "VTF versions go to 7.5");
  if (!FindFormat(settings.format)) return Fail(ErrorKind::Refused, "unknown image format");
  const uint32_t width = frames.front().width;
  const uint32_t height = frames.front().height;
  const uint32_t mips = FullMipCount(width, height);

  // Every level of every frame, encoded; levels[mip][frame].
  std::vector<std::vector<std::vector<uint8_t>>> levels(mips);
  std::vector<RgbaImage> lowSource;
  for (const RgbaImage& frame : frames) {
    std::vector<RgbaImage> chain = MipChain(frame, mips, settings.mipKind);
    if (lowSource.empty()) lowSource.push_back(chain[LowResLevel(width, height)]);
    for (uint32_t mip = 0; mip < mips; ++mip) {
      Result<std::vector<uint8_t>> encoded =
          EncodePixels(chain[mip], settings.format, settings.encode);
      if (!encoded) return encoded.failure();
      levels[mip].push_back(std::move(*encoded));
    }
  }
  std::vector<uint8_t> lowRes;
  std::array<uint32_t, 2> lowSize{0, 0};
  if (settings.lowRes) {
    Result<std::vector<uint8_t>> encoded = EncodePixels(lowSource.front(), ImageFormat::DXT1);
    if (!encoded) return encoded.failure();
    lowRes = std::move(*encoded);
    lowSize = LowResSize(width, height);
  }

  const bool directory = settings.versionMinor >= 3;
  const size_t entries = directory ? (lowRes.empty() ? 1 : 2) + (settings.crc ? 1 : 0) : 0;
  const size_t header = settings.versionMinor < 2 ? 64 : 80 + 8 * entries;
  std::vector<uint8_t> bytes(header, 0);
  std::memcpy(bytes.data(), "VTF\0", 4);
  PutAt<uint32_t>(bytes, 4, 7);
  PutAt<uint32_t>(bytes, 8, settings.versionMinor);
  PutAt<uint32_t>(bytes, 12, static_cast<uint32_t>(header));
  PutAt<uint16_t>(bytes, 16, static_cast<uint16_t>(width));
  PutAt<uint16_t>(bytes, 18, static_cast<uint16_t>(height));
  PutAt<uint32_t>(bytes, 20, settings.flags);
  PutAt<uint16_t>(bytes, 24, static_cast<uint16_t>(frames.size()));
  PutAt<uint16_t>(bytes, 26, static_cast<uint16_t>(settings.startFrame));
  std::array<float, 3> reflectivity = settings.reflectivity.value_or(Reflectivity(frames));
  for (size_t i = 0; i < 3; ++i) PutAt<float>(bytes, 32 + 4 * i, reflectivity[i]);
  PutAt<float>(bytes, 48, settings.bumpScale);
  PutAt<int32_t>(bytes, 52, static_cast<int32_t>(settings.format));
  bytes[56] = static_cast<uint8_t>(mips);
  PutAt<int32_t>(bytes, 57, lowRes.empty() ? -1 : static_cast<int32_t>(ImageFormat::DXT1));
  bytes[61] = static_cast<uint8_t>(lowSize[0]);
  bytes[62] = static_cast<uint8_t>(lowSize[1]);
  if (settings.versionMinor >= 2) PutAt<uint16_t>(bytes, 63, 1);  // depth

  const size_t lowAt = bytes.size();
  bytes.insert(bytes.end(), lowRes.begin(), lowRes.end());
  const size_t imageAt = bytes.size();
  for (uint32_t mip = mips; mip-- > 0;) {
    for (const std::vector<uint8_t>& frame : levels[mip])
      bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  if (directory) {
    PutAt<uint32_t>(bytes, 68, static_cast<uint32_t>(entries));
    size_t entry = 80;
    auto put = [&](uint32_t tag, uint8_t flags, uint32_t value) {
      bytes[entry] = static_cast<uint8_t>(tag & 0xFF);
      bytes[entry + 1] = static_cast<uint8_t>((tag >> 8) & 0xFF);
      bytes[entry + 2] = static_cast<uint8_t>((tag >> 16) & 0xFF);
      bytes[entry + 3] = flags;
      PutAt<uint32_t>(bytes, entry + 4, value);
      entry += 8;
    };
    if (!lowRes.empty()) put(kLowResTag, 0, static_cast<uint32_t>(lowAt));
    put(kImageTag, 0, static_cast<uint32_t>(imageAt));
    if (settings.crc) put(kCrcTag, kResourceNoData, *settings.crc);
  }
  return bytes;
}

}  // namespace kw::vtf
