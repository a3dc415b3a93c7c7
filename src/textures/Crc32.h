// The CRC-32 of zlib and PNG (polynomial 0xEDB88320), which the VTF's CRC resource holds.
#pragma once

#include <cstdint>
#include <span>

namespace kw::vtf {

// Continues `crc` (0 to start) over the bytes.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

}  // namespace kw::vtf
