// PNG files of 8-bit pictures written here on zlib, the rows split among threads: each part is
// filtered and deflated on its own and the parts joined into one zlib stream (each ends on a
// byte boundary with an empty stored block, the checksums combined), as parallel gzip does. A
// texture export spends most of its time in this encoder.
#pragma once

#include <string>

#include "common/Result.h"
#include "textures/Images.h"

namespace kw {

// RGBA, or RGB when `alpha` is false; zlib's fastest level. An error names the file.
Status WritePng(const vtf::RgbaImage& image, bool alpha, const std::string& path);

}  // namespace kw
