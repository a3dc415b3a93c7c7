#include "decompiler/output/OutputNames.h"

#include <array>
#include <cstring>

#include "common/Paths.h"

namespace kw {
namespace {

// "name_<n>" with the suffix before the extension ("walk.smd" -> "walk_2.smd").
std::string WithSuffix(const std::string& name, int n) {
  size_t dot = name.rfind('.');
  // A leading dot starts a name, not an extension.
  if (dot == std::string::npos || dot == 0) dot = name.size();
  return name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
}

bool RefusedInFileNames(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F || (c != '\0' && std::strchr("<>:|?*\"", c) != nullptr);
}

// The extensions of the files a model is made from: the model's own names carry them
// ("pipe_corner_model.dmx"), and a file name with two would not be opened by every tool.
bool IsSourceExtension(std::string_view extension) {
  static constexpr std::array<std::string_view, 14> kSources = {"smd", "dmx", "vta", "qc",   "qci",
                                                                "mdl", "obj", "fbx", "dae",  "ma",
                                                                "mb",  "max", "3ds", "blend"};
  for (std::string_view source : kSources)
    if (EqualsIgnoringCase(extension, source)) return true;
  return false;
}

// The name without the source extensions before its own one: "a.dmx.smd" -> "a.smd".
std::string WithOneExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  std::string stem = name.substr(0, dot);
  for (size_t inner = stem.rfind('.'); inner != std::string::npos && inner > 0;
       inner = stem.rfind('.')) {
    if (!IsSourceExtension(std::string_view(stem).substr(inner + 1))) break;
    stem.resize(inner);
  }
  return stem + name.substr(dot);
}

}  // namespace

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::string OwnFileName(std::string_view wanted) {
  std::string name(FileNamePart(wanted));
  if (name == "." || name == "..") return {};
  for (char& c : name)
    if (RefusedInFileNames(c)) c = '_';
  return WithOneExtension(name);
}

const std::string& OutputNames::Claim(Space& space, const std::string& key,
                                      const std::string& name) {
  if (auto found = space.byKey.find(key); found != space.byKey.end()) return found->second;
  std::string chosen = name;
  for (int n = 2; space.taken.count(FoldedName(chosen)) > 0; ++n) chosen = WithSuffix(name, n);
  space.taken.insert(FoldedName(chosen));
  return space.byKey.emplace(key, std::move(chosen)).first->second;
}

const std::string& OutputNames::FileFor(const std::string& key, std::string_view wanted,
                                        std::string_view generated) {
  if (auto found = files_space_.byKey.find(key); found != files_space_.byKey.end())
    return found->second;
  std::string name = OwnFileName(wanted);
  // A name of an extension only ("" + ".smd") would be a hidden file of no name.
  if (name.empty() || name[0] == '.') {
    std::string fallback = OwnFileName(generated);
    name = fallback.empty() ? std::string("unnamed") : fallback;
  }
  return Claim(files_space_, key, name);
}

const std::string& OutputNames::FileInFolderFor(const std::string& key, std::string_view folder,
                                                std::string_view wanted,
                                                std::string_view generated) {
  if (auto found = files_space_.byKey.find(key); found != files_space_.byKey.end())
    return found->second;
  std::string name = OwnFileName(wanted);
  if (name.empty() || name[0] == '.') name = OwnFileName(generated);
  if (name.empty()) name = "unnamed";
  return Claim(files_space_, key, std::string(folder) + "/" + name);
}

const std::string* OutputNames::Find(const std::string& key) const {
  auto found = files_space_.byKey.find(key);
  return found == files_space_.byKey.end() ? nullptr : &found->second;
}

const std::string& OutputNames::AnimationNameFor(const std::string& key, std::string_view wanted,
                                                 std::string_view generated) {
  std::string name(wanted.empty() ? generated : wanted);
  if (name.empty()) name = "unnamed";
  return Claim(animations_space_, key, name);
}

}  // namespace kw
