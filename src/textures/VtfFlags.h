// The texture flags of a VTF header, with the names vtf2tga prints for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw::vtf {

namespace flags {
inline constexpr uint32_t kPointSample = 0x00000001;
inline constexpr uint32_t kTrilinear = 0x00000002;
inline constexpr uint32_t kClampS = 0x00000004;
inline constexpr uint32_t kClampT = 0x00000008;
inline constexpr uint32_t kAnisotropic = 0x00000010;
inline constexpr uint32_t kHintDxt5 = 0x00000020;
inline constexpr uint32_t kSrgb = 0x00000040;
inline constexpr uint32_t kNormal = 0x00000080;
inline constexpr uint32_t kNoMip = 0x00000100;
inline constexpr uint32_t kNoLod = 0x00000200;
inline constexpr uint32_t kAllMips = 0x00000400;
inline constexpr uint32_t kProcedural = 0x00000800;
inline constexpr uint32_t kOneBitAlpha = 0x00001000;
inline constexpr uint32_t kEightBitAlpha = 0x00002000;
inline constexpr uint32_t kEnvMap = 0x00004000;
inline constexpr uint32_t kRenderTarget = 0x00008000;
inline constexpr uint32_t kDepthRenderTarget = 0x00010000;
inline constexpr uint32_t kNoDebugOverride = 0x00020000;
inline constexpr uint32_t kSingleCopy = 0x00040000;
inline constexpr uint32_t kNoDepthBuffer = 0x00800000;
inline constexpr uint32_t kClampU = 0x02000000;
inline constexpr uint32_t kVertexTexture = 0x04000000;
inline constexpr uint32_t kSsBump = 0x08000000;
inline constexpr uint32_t kBorder = 0x20000000;
}  // namespace flags

// The names of the set flags ("CLAMPS", "NOMIP", ...), in bit order; a bit without a name
// reads "0x00100000".
std::vector<std::string> FlagNames(uint32_t flagBits);
// The flag of one name, in any letter case; 0 for a name that is none.
uint32_t FlagFromName(std::string_view name);

}  // namespace kw::vtf
