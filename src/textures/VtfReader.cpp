// The VTF header: a fixed record of 64 bytes (7.0, 7.1), 80 with the depth (7.2), then from 7.3 a
// resource directory of 8-byte entries. Older versions keep the low-res image right after the
// header and the image data after it; newer ones give both places in the directory.
#include "textures/VtfReader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/Format.h"

namespace kw::vtf {

static_assert(std::endian::native == std::endian::little,
              "the VTF header is read by copying little-endian bytes");

namespace {

constexpr uint64_t kBaseHeader = 64;
constexpr uint64_t kDirectoryStart = 80;
constexpr uint32_t kLastMinor = 5;
constexpr uint32_t kSphereMapDropped = 5;  // 7.5 cube maps have no sphere map
constexpr uint32_t kNoSphereStartFrame = 0xFFFF;

template <class T>
T At(const std::vector<uint8_t>& bytes, uint64_t pos) {
  T value;
  std::memcpy(&value, bytes.data() + pos, sizeof(T));
  return value;
}

Error PastEnd(std::string_view what, uint64_t offset, uint64_t size, uint64_t fileSize) {
  return Fail(
      ErrorKind::Damaged,
      StrPrintf("VTF %.*s of %llu bytes at offset %llu runs past the end of the file "
                "(%llu bytes)",
                static_cast<int>(what.size()), what.data(), static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(offset),
                static_cast<unsigned long long>(fileSize)));
}

Error Bad(const std::string& message) {
  return Fail(ErrorKind::Damaged, "VTF " + message);
}

bool Fits(uint64_t offset, uint64_t size, uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

// The bytes of every image, or nothing when they would be more than `limit` (the multiplications
// are checked against the limit before they are made, so no header can overflow them).
std::optional<uint64_t> DataBytesWithin(const VtfInfo& info, uint64_t limit) {
  uint64_t total = 0;
  for (uint32_t mip = 0; mip < info.mipCount; ++mip) {
    uint64_t image =
        ImageBytes(info.format, MipWidth(info, mip), MipHeight(info, mip), MipDepth(info, mip));
    uint64_t copies = uint64_t{info.frames} * info.faces;
    if (image != 0 && copies > limit / image) return std::nullopt;
    uint64_t level = image * copies;
    if (level > limit - total) return std::nullopt;
    total += level;
  }
  return total;
}

Status ReadFixedHeader(const std::vector<uint8_t>& bytes, VtfInfo& info) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "VTF\0", 4) != 0) {
    return Bad("signature missing: the file does not start with \"VTF\"");
  }
  if (bytes.size() < kBaseHeader) return PastEnd("header", 0, kBaseHeader, bytes.size());
  info.versionMajor = At<uint32_t>(bytes, 4);
  info.versionMinor = At<uint32_t>(bytes, 8);
  if (info.versionMajor != 7 || info.versionMinor > kLastMinor) {
    return Fail(ErrorKind::Refused,
                StrPrintf("VTF version %u.%u is not one this reader knows (7.0 to 7.5)",
                          info.versionMajor, info.versionMinor));
  }
  info.headerSize = At<uint32_t>(bytes, 12);
  info.width = At<uint16_t>(bytes, 16);
  info.height = At<uint16_t>(bytes, 18);
  info.flags = At<uint32_t>(bytes, 20);
  info.frames = At<uint16_t>(bytes, 24);
  info.startFrame = At<uint16_t>(bytes, 26);
  for (size_t i = 0; i < 3; ++i) info.reflectivity[i] = At<float>(bytes, 32 + 4 * i);
  info.bumpScale = At<float>(bytes, 48);
  int32_t format = At<int32_t>(bytes, 52);
  info.mipCount = bytes[56];
  int32_t lowFormat = At<int32_t>(bytes, 57);
  info.lowResWidth = bytes[61];
  info.lowResHeight = bytes[62];
  if (!FindFormat(format)) return Bad(StrPrintf("image format %d is unknown", format));
  info.format = static_cast<ImageFormat>(format);
  if (lowFormat != -1 && !FindFormat(lowFormat)) {
    return Bad(StrPrintf("low-res image format %d is unknown", lowFormat));
  }
  info.lowResFormat = static_cast<ImageFormat>(lowFormat);
  if (info.versionMinor >= 2) {
    if (bytes.size() < kDirectoryStart) return PastEnd("header", 0, kDirectoryStart, bytes.size());
    info.depth = At<uint16_t>(bytes, 63);
    if (info.depth == 0) info.depth = 1;
  }
  if (info.width == 0 || info.height == 0) {
    return Bad(StrPrintf("size %ux%u has a side of 0", info.width, info.height));
  }
  if (info.frames == 0) return Bad("frame count is 0");
  uint32_t largest = std::max({info.width, info.height, info.depth});
  uint32_t mostMips = static_cast<uint32_t>(std::bit_width(largest));
  if (info.mipCount == 0 || info.mipCount > mostMips) {
    return Bad(StrPrintf("mip level count %u does not fit a %ux%u image (1 to %u)", info.mipCount,
                         info.width, info.height, mostMips));
  }
  return Ok();
}

void KeepKnownResource(const std::vector<uint8_t>& bytes, const Resource& r, VtfInfo& info) {
  bool inline_ = (r.flags & kResourceNoData) != 0;
  if (r.tag == kCrcTag && inline_) info.crc = r.value;
  if (r.tag == kLodTag && inline_) {
    info.lodClamp = std::array<uint8_t, 2>{static_cast<uint8_t>(r.value & 0xFF),
                                           static_cast<uint8_t>((r.value >> 8) & 0xFF)};
  }
  if (r.tag == kSettingsTag && inline_) info.settingsEx = r.value;
  if (r.tag == kKeyValuesTag && !inline_ && Fits(r.value, 4, bytes.size())) {
    uint32_t size = At<uint32_t>(bytes, r.value);
    if (Fits(uint64_t{r.value} + 4, size, bytes.size())) {
      info.keyValues.assign(bytes.begin() + r.value + 4, bytes.begin() + r.value + 4 + size);
    }
  }
}

struct Places {
  std::optional<uint64_t> image;
  std::optional<uint64_t> lowRes;
};

Result<Places> ReadDirectory(const std::vector<uint8_t>& bytes, VtfInfo& info) {
  uint32_t count = At<uint32_t>(bytes, 68);
  const uint64_t directory = bytes.size() - kDirectoryStart;
  if (count > directory / 8) {
    const uint64_t need = uint64_t{count} * 8;
    return Bad(StrPrintf("resource count %u needs %llu bytes of directory; the file holds %llu",
                         count, static_cast<unsigned long long>(need),
                         static_cast<unsigned long long>(directory)));
  }
  Places places;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t pos = kDirectoryStart + uint64_t{i} * 8;
    Resource r;
    r.tag =
        uint32_t{bytes[pos]} | (uint32_t{bytes[pos + 1]} << 8) | (uint32_t{bytes[pos + 2]} << 16);
    r.flags = bytes[pos + 3];
    r.value = At<uint32_t>(bytes, pos + 4);
    info.resources.push_back(r);
    if (r.tag == kImageTag) places.image = r.value;
    if (r.tag == kLowResTag) places.lowRes = r.value;
    KeepKnownResource(bytes, r, info);
  }
  if (!places.image) return Bad("resource directory has no image data entry");
  return places;
}

// 6 faces, or 7 with the sphere map that cube maps carried before 7.5 (unless the start frame
// says there is none). Where the file's size shows the other count, the file is right.
uint32_t FaceCount(const VtfInfo& info, uint64_t room) {
  if ((info.flags & 0x4000) == 0) return 1;
  bool sphere = info.versionMinor < kSphereMapDropped && info.startFrame != kNoSphereStartFrame;
  VtfInfo probe = info;
  probe.faces = sphere ? 7 : 6;
  if (DataBytesWithin(probe, room)) return probe.faces;
  probe.faces = sphere ? 6 : 7;
  if (DataBytesWithin(probe, room)) return probe.faces;
  return sphere ? 7 : 6;
}

}  // namespace

Result<VtfTexture> ReadVtf(std::vector<uint8_t> bytes) {
  VtfTexture texture;
  VtfInfo& info = texture.info;
  if (Status s = ReadFixedHeader(bytes, info); !s) return s.failure();
  uint64_t lowResBytes =
      info.lowResFormat == ImageFormat::None
          ? 0
          : ImageBytes(info.lowResFormat, info.lowResWidth, info.lowResHeight, 1);
  if (info.versionMinor >= 3) {
    Result<Places> places = ReadDirectory(bytes, info);
    if (!places) return places.failure();
    texture.imageOffset = *places->image;
    texture.lowResOffset = places->lowRes.value_or(0);
    if (!places->lowRes) lowResBytes = 0;
  } else {
    if (info.headerSize < kBaseHeader) {
      return Bad(StrPrintf("header size %u is below the %llu bytes of the header", info.headerSize,
                           static_cast<unsigned long long>(kBaseHeader)));
    }
    texture.lowResOffset = info.headerSize;
    texture.imageOffset = uint64_t{info.headerSize} + lowResBytes;
  }
  if (lowResBytes != 0 && !Fits(texture.lowResOffset, lowResBytes, bytes.size())) {
    return PastEnd("low-res image", texture.lowResOffset, lowResBytes, bytes.size());
  }
  if (texture.imageOffset > bytes.size()) {
    return PastEnd("image data", texture.imageOffset, 0, bytes.size());
  }
  uint64_t room = bytes.size() - texture.imageOffset;
  info.faces = FaceCount(info, room);
  std::optional<uint64_t> need = DataBytesWithin(info, room);
  if (!need) {
    // The size the header asks for, figured without a limit the header could overflow.
    std::optional<uint64_t> asked = DataBytesWithin(info, UINT64_MAX);
    return PastEnd(StrPrintf("image data (%u mip levels, %u frames, %u faces, %ux%ux%u %s)",
                             info.mipCount, info.frames, info.faces, info.width, info.height,
                             info.depth, std::string(FormatName(info.format)).c_str()),
                   texture.imageOffset, asked.value_or(UINT64_MAX), bytes.size());
  }
  texture.bytes = std::move(bytes);
  return texture;
}

Result<VtfTexture> ReadVtfFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    ErrorKind kind = errno == ENOENT ? ErrorKind::NotFound : ErrorKind::Unreadable;
    return Fail(kind, "Cannot open " + path + ": " + std::strerror(errno));
  }
  // The size first, then one read; a file that grows or shrinks meanwhile is read to its end.
  std::vector<uint8_t> bytes;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size > 0) bytes.resize(static_cast<size_t>(size));
    std::rewind(file);
  }
  size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  bytes.resize(got);
  uint8_t chunk[1 << 16];
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Fail(ErrorKind::Unreadable, "Cannot read " + path);
  Result<VtfTexture> texture = ReadVtf(std::move(bytes));
  if (!texture) return Fail(texture.kind(), path + ": " + texture.error());
  return texture;
}

}  // namespace kw::vtf
