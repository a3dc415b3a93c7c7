// The flag names table.
#include "textures/VtfFlags.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kw::vtf {

namespace {

struct FlagName {
  uint32_t bit;
  std::string_view name;
};

constexpr FlagName kFlagNames[] = {
    {flags::kPointSample, "POINTSAMPLE"},
    {flags::kTrilinear, "TRILINEAR"},
    {flags::kClampS, "CLAMPS"},
    {flags::kClampT, "CLAMPT"},
    {flags::kAnisotropic, "ANISOTROPIC"},
    {flags::kHintDxt5, "HINT_DXT5"},
    {flags::kSrgb, "SRGB"},
    {flags::kNormal, "NORMAL"},
    {flags::kNoMip, "NOMIP"},
    {flags::kNoLod, "NOLOD"},
    {flags::kAllMips, "ALL_MIPS"},
    {flags::kProcedural, "PROCEDURAL"},
    {flags::kOneBitAlpha, "ONEBITALPHA"},
    {flags::kEightBitAlpha, "EIGHTBITALPHA"},
    {flags::kEnvMap, "ENVMAP"},
    {flags::kRenderTarget, "RENDERTARGET"},
    {flags::kDepthRenderTarget, "DEPTHRENDERTARGET"},
    {flags::kNoDebugOverride, "NODEBUGOVERRIDE"},
    {flags::kSingleCopy, "SINGLECOPY"},
    {flags::kNoDepthBuffer, "NODEPTHBUFFER"},
    {flags::kClampU, "CLAMPU"},
    {flags::kVertexTexture, "VERTEXTEXTURE"},
    {flags::kSsBump, "SSBUMP"},
    {flags::kBorder, "BORDER"},
};

std::string_view NameOf(uint32_t bit) {
  for (const FlagName& f : kFlagNames) {
    if (f.bit == bit) return f.name;
  }
  return {};
}

}  // namespace

std::vector<std::string> FlagNames(uint32_t flagBits) {
  std::vector<std::string> names;
  for (int i = 0; i < 32; ++i) {
    uint32_t bit = uint32_t{1} << i;
    if ((flagBits & bit) == 0) continue;
    std::string_view name = NameOf(bit);
    if (!name.empty()) {
      names.emplace_back(name);
    } else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08X", bit);
      names.emplace_back(hex);
    }
  }
  return names;
}

uint32_t FlagFromName(std::string_view name) {
  for (const FlagName& f : kFlagNames) {
    bool same = f.name.size() == name.size() &&
                std::equal(name.begin(), name.end(), f.name.begin(), [](char a, char b) {
                  return std::toupper(static_cast<unsigned char>(a)) == b;
                });
    if (same) return f.bit;
  }
  return 0;
}

}  // namespace kw::vtf
