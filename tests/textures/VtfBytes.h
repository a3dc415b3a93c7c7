// Small VTF files made byte by byte for the reader's tests, with the header layout of each
// version: 64 bytes (7.0, 7.1), 80 with the depth (7.2), 80 plus a resource directory (7.3+).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kw::test {

struct VtfResourceBytes {
  uint32_t tag;
  uint8_t flags;
  uint32_t value;  // for an entry with data, filled in with the place of `data`
  std::vector<uint8_t> data;
};

struct VtfFileParts {
  uint32_t minor = 2;
  uint16_t width = 4;
  uint16_t height = 4;
  uint16_t depth = 1;
  uint32_t flags = 0;
  uint16_t frames = 1;
  uint16_t startFrame = 0;
  std::array<float, 3> reflectivity{0.25f, 0.5f, 0.75f};
  float bumpScale = 1.0f;
  int32_t format = 0;  // RGBA8888
  uint8_t mips = 1;
  int32_t lowFormat = -1;
  uint8_t lowWidth = 0;
  uint8_t lowHeight = 0;
  std::vector<uint8_t> lowRes;
  std::vector<uint8_t> images;          // every image, in file order
  std::vector<VtfResourceBytes> extra;  // 7.3+: more resources after the two images
};

template <class T>
void PutAt(std::vector<uint8_t>& bytes, size_t pos, T value) {
  std::memcpy(bytes.data() + pos, &value, sizeof(T));
}

inline std::vector<uint8_t> MakeVtf(const VtfFileParts& s) {
  bool resources = s.minor >= 3;
  size_t entries = resources ? 1 + (s.lowRes.empty() ? 0 : 1) + s.extra.size() : 0;
  size_t header = s.minor < 2 ? 64 : 80 + 8 * entries;
  std::vector<uint8_t> bytes(header, 0);
  std::memcpy(bytes.data(), "VTF\0", 4);
  PutAt<uint32_t>(bytes, 4, 7);
  PutAt<uint32_t>(bytes, 8, s.minor);
  PutAt<uint32_t>(bytes, 12, static_cast<uint32_t>(header));
  PutAt<uint16_t>(bytes, 16, s.width);
  PutAt<uint16_t>(bytes, 18, s.height);
  PutAt<uint32_t>(bytes, 20, s.flags);
  PutAt<uint16_t>(bytes, 24, s.frames);
  PutAt<uint16_t>(bytes, 26, s.startFrame);
  for (size_t i = 0; i < 3; ++i) PutAt<float>(bytes, 32 + 4 * i, s.reflectivity[i]);
  PutAt<float>(bytes, 48, s.bumpScale);
  PutAt<int32_t>(bytes, 52, s.format);
  bytes[56] = s.mips;
  PutAt<int32_t>(bytes, 57, s.lowFormat);
  bytes[61] = s.lowWidth;
  bytes[62] = s.lowHeight;
  if (s.minor >= 2) PutAt<uint16_t>(bytes, 63, s.depth);
  size_t lowAt = bytes.size();
  bytes.insert(bytes.end(), s.lowRes.begin(), s.lowRes.end());
  size_t imageAt = bytes.size();
  bytes.insert(bytes.end(), s.images.begin(), s.images.end());
  if (resources) {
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
    if (!s.lowRes.empty()) put(0x01, 0, static_cast<uint32_t>(lowAt));
    put(0x30, 0, static_cast<uint32_t>(imageAt));
    for (const VtfResourceBytes& r : s.extra) {
      uint32_t value = r.value;
      if (!r.data.empty()) {
        value = static_cast<uint32_t>(bytes.size());
        uint32_t size = static_cast<uint32_t>(r.data.size());
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&size),
                     reinterpret_cast<const uint8_t*>(&size) + 4);
        bytes.insert(bytes.end(), r.data.begin(), r.data.end());
      }
      put(r.tag, r.flags, value);
    }
  }
  return bytes;
}

}  // namespace kw::test
