/*
 * Turns a model's name into the SMD file name and QC stem for each level.
 */
#include "decompiler/mesh/MeshNames.h"

#include "common/Paths.h"

namespace kw {

std::string SmdNameForModel(std::string_view modelName) {
  std::string name = modelName.empty() ? std::string("UnknownModelName") : std::string(modelName);
  std::string_view tail = name.size() >= 4 ? std::string_view(name).substr(name.size() - 4) : name;
  if (tail != ".smd") name += ".smd";
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

std::string WithoutExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

LodFileNames LodFileNamesFor(std::string_view smdName, int level) {
  std::string relative = ContainedRelativePath(smdName);
  // The prefix goes before the folders too: at level 1, "a/b.smd" becomes "lod1_a/b.smd". An empty
  // name gets no prefix, so it does not turn into a file called after the level alone.
  if (level > 0 && !relative.empty()) relative = "lod" + std::to_string(level) + "_" + relative;
  LodFileNames names;
  names.file = ContainedRelativePath(relative);
  names.stem = WithoutExtension(names.file);
  return names;
}

}  // namespace kw
