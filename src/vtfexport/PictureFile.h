// Writes a decoded texture image into a picture file of the format its name gives (any format
// FreeImage writes): 16-bit or float data into formats that hold it, else 8 bits.
#pragma once

#include <string>

#include "common/Result.h"
#include "textures/Images.h"

namespace kw {

struct PictureData {
  const vtf::RgbaImage* rgba = nullptr;  // always there
  const vtf::WideImage* wide = nullptr;  // for the HDR formats
  bool alpha = true;                     // false writes 24 bits where the format takes both
};

// "Saved" is the file written in full; an unknown extension, a format FreeImage cannot write or
// a failed save is an error naming the file.
Status WritePicture(const PictureData& picture, const std::string& path);

}  // namespace kw
