// The header facts of a VTF as lines of text, for `kilnworks vtf-info`, the export's log and
// the VTF Export page.
#pragma once

#include <string>
#include <vector>

#include "textures/VtfTexture.h"

namespace kw {

// "version: 7.2", "size: 512x512", "format: DXT5", "flags: 0x00002000 (EIGHTBITALPHA)", ...
std::vector<std::string> VtfFactLines(const vtf::VtfInfo& info);

}  // namespace kw
