// Written whole into memory first, then to the file in one call.
#include "vtfexport/PfmFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/Format.h"

namespace kw {

Status WritePfm(const vtf::WideImage& image, const std::string& path) {
  std::string header = StrPrintf("PF\n%u %u\n-1.000000\n", image.width, image.height);
  std::vector<float> rows;
  rows.reserve(uint64_t{image.width} * image.height * 3);
  for (uint32_t y = image.height; y-- > 0;) {
    for (uint32_t x = 0; x < image.width; ++x) {
      uint64_t at = (uint64_t{y} * image.width + x) * 4;
      for (int c = 0; c < 3; ++c) {
        float v = image.kind == vtf::SampleKind::Float
                      ? image.real[at + static_cast<uint64_t>(c)]
                      : static_cast<float>(image.unorm[at + static_cast<uint64_t>(c)]) / 65535.0f;
        rows.push_back(v);
      }
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Fail(ErrorKind::Io, "Unable to write " + path + ": " + std::strerror(errno));
  bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                 std::fwrite(rows.data(), sizeof(float), rows.size(), file) == rows.size();
  if (std::fclose(file) != 0) written = false;
  if (!written) return Fail(ErrorKind::Io, "Unable to write " + path + ": " + std::strerror(errno));
  return Ok();
}

}  // namespace kw
