#include "modelview/TextureProvider.h"

namespace kw {

TextureImage CheckerTexture(int size, int squares) {
  TextureImage image;
  image.width = image.height = size;
  image.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const int cell = size / (squares > 0 ? squares : 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
      uint8_t* p =
          &image
               .rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                     4];
      p[0] = dark ? 110 : 200;
      p[1] = dark ? 40 : 200;
      p[2] = dark ? 110 : 200;
      p[3] = 255;
    }
  return image;
}

}  // namespace kw
