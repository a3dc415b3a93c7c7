// The options a texture's ".txt" beside its TGA gives vtex ("nomip 1", "clamps 1", "normal 1",
// "startframe 0", "bumpscale 2", ...), as the built-in compiler reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct VtexOptions {
  uint32_t flags = 0;  // the texture flags the options set
  bool normalMap = false;
  bool noCompress = false;
  std::optional<uint32_t> startFrame;
  std::optional<uint32_t> endFrame;
  float bumpScale = 1.0f;
  std::vector<std::string> unused;  // options the built-in compiler does not act on
};

// One option a line: a key and a value (1 when there is none), either quoted; "//" comments.
// A value of 0 turns a switch off.
VtexOptions ParseVtexOptions(std::string_view text);

}  // namespace kw
