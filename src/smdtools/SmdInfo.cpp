// Builds the reference SMD information text from the file's summary.
#include "smdtools/SmdInfo.h"

#include <filesystem>

#include "common/Format.h"
#include "common/RegularFile.h"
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
  const bool whole = ReadSmdSummary(opened.file.get(), summary);
  opened.file.reset();
  // A file without a bone, a frame or a triangle is no SMD (any text passes the line reader):
  // "0 bones" would pass it off as an empty model.
  if (summary.boneCount == 0 && summary.frameCount == 0 && summary.triangleCount == 0) {
    info.text = path + " is not an SMD file: it holds no bone, frame or triangle\r\n";
    info.failure = ErrorKind::Damaged;
    return info;
  }

  info.text =
      StrPrintf("Bones:\t%d\r\nTriangles:\t%d\r\n", summary.boneCount, summary.triangleCount);
  for (const SmdMaterialCount& material : summary.materials) {
    info.text += "Material \"" + material.name + "\"\tfaces: ";
    AppendInt(info.text, material.faces);
    info.text += "\r\n";
    info.materials.push_back(material.name);
  }
  // The counts of a partly read file are shown as they are, with the reason they end.
  if (!whole)
    info.text += "The reading stopped at a malformed line; the counts are those before it\r\n";
  return info;
}

}  // namespace kw
