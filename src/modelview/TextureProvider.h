// Where the view's base textures come from. A provider is asked for each material by its name
// and the model's material folders ($cdmaterials); a material it cannot find is drawn with the
// checker. The view starts with CheckerTextures, which finds none: a reader of compiled
// textures (from the game folder and its archives) plugs in here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kw {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width x height x 4, top row first
};

class TextureProvider {
 public:
  virtual ~TextureProvider() = default;
  // The base texture of `material` (as the model names it), looked for in each folder of
  // `materialFolders` in order; nothing when it is not found.
  virtual std::optional<TextureImage> BaseTexture(
      const std::string& material, const std::vector<std::string>& materialFolders) = 0;
};

// Finds nothing: every material is drawn with the checker.
class CheckerTextures : public TextureProvider {
 public:
  std::optional<TextureImage> BaseTexture(const std::string&,
                                          const std::vector<std::string>&) override {
    return std::nullopt;
  }
};

// The pattern for a material whose texture is not found: squares of two greys and magenta.
TextureImage CheckerTexture(int size = 64, int squares = 8);

}  // namespace kw
