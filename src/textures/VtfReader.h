// Reads a VTF file from its bytes: versions 7.0 to 7.5. Every size, count and offset the file
// gives is checked against the file before it is used; a damaged file gets an error that says
// which one went past the file, never a read outside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Result.h"
#include "textures/VtfTexture.h"

namespace kw::vtf {

Result<VtfTexture> ReadVtf(std::vector<uint8_t> bytes);
// The file at path, read whole (a missing or unreadable file is NotFound / Unreadable).
Result<VtfTexture> ReadVtfFile(const std::string& path);

}  // namespace kw::vtf
