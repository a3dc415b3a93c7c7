// The VTF export without vtf2tga: the texture is read here and each image of the chosen mip
// level (every frame, face and depth slice) written in the format the output name gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/JobControl.h"
#include "textures/VtfTexture.h"

namespace kw {

struct BuiltInExportRequest {
  std::string inputPath;   // a .vtf, or a .vmt naming one by $basetexture
  std::string outputPath;  // its extension names the format
  uint32_t mip = 0;
};

struct ExportItem {
  vtf::ImageIndex index;
  std::string path;
};

// The output name for each image: the name itself for a single one, else with "_f03" for the
// frame, "_face2" for the face and "_z05" for the depth slice before the extension.
std::vector<ExportItem> ExportItems(const vtf::VtfInfo& info, const std::string& outputPath,
                                    uint32_t mip);

// The export as a job: the header facts into the log, a line per file written; failed on a
// damaged texture, a mip level it lacks, an output without extension or a failed write.
JobWork BuiltInExportWork(BuiltInExportRequest request);

}  // namespace kw
