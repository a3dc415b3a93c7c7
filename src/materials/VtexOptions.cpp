// Switches map to texture flags; the rest have values of their own.
#include "materials/VtexOptions.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "common/Paths.h"
#include "textures/VtfFlags.h"

namespace kw {

namespace {

namespace f = vtf::flags;

struct Switch {
  std::string_view name;
  uint32_t flag;
};

constexpr Switch kSwitches[] = {
    {"nomip", f::kNoMip},           {"nolod", f::kNoLod},
    {"clamps", f::kClampS},         {"clampt", f::kClampT},
    {"clampu", f::kClampU},         {"pointsample", f::kPointSample},
    {"trilinear", f::kTrilinear},   {"anisotropic", f::kAnisotropic},
    {"normal", f::kNormal},         {"allmips", f::kAllMips},
    {"procedural", f::kProcedural}, {"nodebug", f::kNoDebugOverride},
    {"singlecopy", f::kSingleCopy}, {"vertextexture", f::kVertexTexture},
    {"ssbump", f::kSsBump},         {"border", f::kBorder},
};

std::vector<std::string> LineTokens(std::string_view line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      break;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) end = line.size();
      tokens.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t start = i;
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      tokens.emplace_back(line.substr(start, i - start));
    }
  }
  return tokens;
}

std::optional<uint32_t> Number(const std::string& text) {
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

VtexOptions ParseVtexOptions(std::string_view text) {
  VtexOptions options;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string> tokens = LineTokens(text.substr(start, end - start));
    start = end + 1;
    if (tokens.empty()) continue;
    std::string key = tokens[0];
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string value = tokens.size() > 1 ? tokens[1] : "1";
    const bool on = value != "0";
    bool known = false;
    for (const Switch& s : kSwitches) {
      if (key == s.name) {
        known = true;
        if (on) options.flags |= s.flag;
      }
    }
    if (key == "normal") options.normalMap = on;
    if (key == "nocompress") {
      known = true;
      options.noCompress = on;
    } else if (key == "startframe" || key == "endframe") {
      known = true;
      (key == "startframe" ? options.startFrame : options.endFrame) = Number(value);
    } else if (key == "bumpscale") {
      known = true;
      options.bumpScale = std::strtof(value.c_str(), nullptr);
    }
    if (!known) options.unused.push_back(tokens[0]);
  }
  return options;
}

}  // namespace kw
