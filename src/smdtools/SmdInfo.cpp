// Builds the reference SMD information text from the file's summary.
#include "smdtools/SmdInfo.h"

#include <cstdio>
#include <filesystem>

#include "common/Format.h"
#include "smdtools/SmdSummary.h"

namespace kw {

SmdInfo DescribeReferenceSmd(const std::string& path) {
  SmdInfo info;
  if (path.empty()) {
    info.text = "No Reference SMD File Specified\r\n";
    return info;
  }
  std::error_code ec;
  std::FILE* file =
      std::filesystem::is_directory(path, ec) ? nullptr : std::fopen(path.c_str(), "rb");
  if (!file) {
    info.text = "Unable to open " + path + "\r\n";
    return info;
  }
  SmdSummary summary;
  // The result is not looked at: the counts of a partly read file are shown as they are.
  (void)ReadSmdSummary(file, summary);
  std::fclose(file);

  info.text =
      StrPrintf("Bones:\t%d\r\nTriangles:\t%d\r\n", summary.boneCount, summary.triangleCount);
  for (const SmdMaterialCount& material : summary.materials) {
    info.text += "Material \"" + material.name + "\"\tfaces: ";
    AppendInt(info.text, material.faces);
    info.text += "\r\n";
    info.materials.push_back(material.name);
  }
  return info;
}

}  // namespace kw
