// The file names of the reference and LOD SMDs of one model, derived from the model's name, and
// the QC text that names them. The names stay inside the output folder (ContainedRelativePath).
#pragma once

#include <string>
#include <string_view>

namespace kw {

// The model's name as an SMD file name: "UnknownModelName" for an empty name, ".smd" appended
// unless it already ends in exactly ".smd" (letter case counts), backslashes made forward slashes.
std::string SmdNameForModel(std::string_view modelName);

// A name without the extension of its last "." (everything from that "." on is removed).
std::string WithoutExtension(std::string_view name);

struct LodFileNames {
  std::string file;  // relative path inside the output folder, as written
  std::string stem;  // the same without ".smd", as the QC names it
};

// Level 0: the model's own SMD name; level l > 0: "lod<l>_" + that name. Both made safe to join
// to the output folder; empty file when nothing of the name is left.
LodFileNames LodFileNamesFor(std::string_view smdName, int level);

}  // namespace kw
