// One fact a line; resources only for the versions that have them.
#include "vtfexport/VtfFacts.h"

#include "common/Format.h"
#include "textures/VtfFlags.h"

namespace kw {

namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

std::string TagText(uint32_t tag) {
  if (tag == vtf::kLowResTag) return "low-res image";
  if (tag == vtf::kImageTag) return "image data";
  std::string text;
  for (int i = 0; i < 3; ++i) {
    auto c = static_cast<unsigned char>((tag >> (8 * i)) & 0xFF);
    text += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : StrPrintf("\\x%02X", c);
  }
  return text;
}

}  // namespace

std::vector<std::string> VtfFactLines(const vtf::VtfInfo& info) {
  std::vector<std::string> lines;
  lines.push_back(StrPrintf("version: %u.%u", info.versionMajor, info.versionMinor));
  lines.push_back(StrPrintf("size: %ux%u", info.width, info.height));
  if (info.depth > 1) lines.push_back(StrPrintf("depth: %u", info.depth));
  lines.push_back("format: " + std::string(vtf::FormatName(info.format)));
  std::vector<std::string> names = vtf::FlagNames(info.flags);
  lines.push_back(StrPrintf("flags: 0x%08X", info.flags) +
                  (names.empty() ? "" : " (" + Joined(names) + ")"));
  lines.push_back(StrPrintf("mip levels: %u", info.mipCount));
  lines.push_back(StrPrintf("frames: %u (start frame %u)", info.frames, info.startFrame));
  if (info.faces > 1) {
    lines.push_back(
        StrPrintf("faces: %u%s", info.faces, info.faces == 7 ? " (with sphere map)" : ""));
  }
  lines.push_back(StrPrintf("reflectivity: %f %f %f", static_cast<double>(info.reflectivity[0]),
                            static_cast<double>(info.reflectivity[1]),
                            static_cast<double>(info.reflectivity[2])));
  lines.push_back(StrPrintf("bump scale: %f", static_cast<double>(info.bumpScale)));
  if (info.lowResFormat == vtf::ImageFormat::None) {
    lines.emplace_back("low-res image: none");
  } else {
    lines.push_back(StrPrintf("low-res image: %ux%u %s", info.lowResWidth, info.lowResHeight,
                              std::string(vtf::FormatName(info.lowResFormat)).c_str()));
  }
  for (const vtf::Resource& r : info.resources) {
    lines.push_back(StrPrintf("resource: %s flags 0x%02X value 0x%08X", TagText(r.tag).c_str(),
                              r.flags, r.value));
  }
  if (info.crc) lines.push_back(StrPrintf("crc: 0x%08X", *info.crc));
  if (info.lodClamp) {
    lines.push_back(StrPrintf("lod clamp: %u %u", (*info.lodClamp)[0], (*info.lodClamp)[1]));
  }
  if (!info.keyValues.empty()) lines.push_back("key values: " + info.keyValues);
  return lines;
}

}  // namespace kw
