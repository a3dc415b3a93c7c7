// The .vmt is KeyValues text; only one key is wanted, so a token scan is enough.
#include "vtfexport/MaterialTexture.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "common/Paths.h"
#include "tools/WrittenFiles.h"

namespace kw {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) end = text.size();
      tokens.emplace_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '{' || c == '}') {
      tokens.emplace_back(1, c);
      ++i;
    } else {
      size_t start = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
             text[i] != '"' && text[i] != '{' && text[i] != '}') {
        ++i;
      }
      tokens.emplace_back(text.substr(start, i - start));
    }
  }
  return tokens;
}

// The folder above the last "materials" part of the .vmt's folder, with that part.
std::optional<fs::path> MaterialsFolderOf(const fs::path& vmt) {
  fs::path folder = vmt.parent_path();
  for (fs::path p = folder; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (EqualsIgnoringCase(p.filename().string(), "materials")) return p;
  }
  return std::nullopt;
}

std::string WithVtf(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (!HasExtensionIgnoringCase(name, ".vtf")) name += ".vtf";
  return name;
}

}  // namespace

Result<std::string> BaseTextureOf(std::string_view vmtText) {
  std::vector<std::string> tokens = Tokens(vmtText);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (EqualsIgnoringCase(tokens[i], "$basetexture") && tokens[i + 1] != "{" &&
        tokens[i + 1] != "}") {
      return tokens[i + 1];
    }
  }
  return Fail(ErrorKind::NotFound, "the material names no $basetexture");
}

Result<std::string> VtfOfInput(const std::string& inputPath) {
  if (!HasExtensionIgnoringCase(inputPath, ".vmt")) return inputPath;
  std::ifstream in(inputPath, std::ios::binary);
  if (!in) return Fail(ErrorKind::NotFound, "Cannot open the material " + inputPath);
  std::stringstream text;
  text << in.rdbuf();
  Result<std::string> base = BaseTextureOf(text.str());
  if (!base) return Fail(base.kind(), inputPath + ": " + base.error());
  std::string relative = WithVtf(*base);
  std::vector<fs::path> places;
  fs::path vmt(inputPath);
  if (std::optional<fs::path> materials = MaterialsFolderOf(vmt)) {
    places.push_back(*materials / relative);
  }
  places.push_back(vmt.parent_path() / fs::path(relative).filename());
  std::string looked;
  for (const fs::path& place : places) {
    if (std::optional<std::string> found = FindFileIgnoringCase(place.string())) return *found;
    looked += (looked.empty() ? "" : ", ") + place.string();
  }
  return Fail(ErrorKind::NotFound, "The texture " + *base + " of " + inputPath +
                                       " is not there (looked for " + looked + ")");
}

}  // namespace kw
