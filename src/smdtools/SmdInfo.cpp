// Builds the reference SMD information text from the file's summary.
#include "smdtools/SmdInfo.h"

#include <filesystem>

#include "common/Format.h"
#include "smdtools/RegularFile.h"
#include "smdtools/SmdSummary.h"

namespace kw {

SmdInfo DescribeReferenceSmd(const std::string& path) {
  SmdInfo info;
  if (path.empty()) {
    info.text = "No Reference SMD File Specified\r\n";
    info.failure = ErrorKind::NotFound;
    return info;
  }
  // A FIFO or a device named like an SMD would be waited on or read for ever: only a regular
  // file is read, anything else is said to be what it is.
  OpenedFile opened = OpenRegularFile(path);
  if (!opened.file) {
    info.text = "Unable to open " + path +
                (opened.notRegularReason.empty() ? "" : ": " + opened.notRegularReason) + "\r\n";
    std::error_code ec;
    info.failure = std::filesystem::exists(path, ec) ? ErrorKind::Unreadable : ErrorKind::NotFound;
    return info;
  }
  SmdSummary summary;
  // The result is not looked at: the counts of a partly read file are shown as they are.
  (void)ReadSmdSummary(opened.file.get(), summary);
  opened.file.reset();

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
