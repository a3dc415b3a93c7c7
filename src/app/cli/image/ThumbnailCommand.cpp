// `kilnworks thumbnail FILE.vtf|FILE.vmt [-s SIZE] OUT.png`: a PNG of the texture's first frame
// fitted into SIZE x SIZE pixels (256 by default); what a file manager's thumbnailer calls.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "textures/Thumbnail.h"
#include "textures/VtfReader.h"
#include "vtfexport/MaterialTexture.h"
#include "vtfexport/PngFile.h"

namespace kw::cli {

int RunThumbnailCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  uint32_t size = 256;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "-s" || args[i] == "--size") && i + 1 < args.size()) {
      const std::string& n = args[++i];
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), size);
      if (ec != std::errc() || end != n.data() + n.size() || size == 0 || size > 4096) {
        std::fprintf(stderr, "-s takes a size of 1 to 4096 pixels, not %s\n", n.c_str());
        PrintUsage("thumbnail");
        return kExitUsage;
      }
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fprintf(stderr, "Unknown option %s\n", args[i].c_str());
      PrintUsage("thumbnail");
      return kExitUsage;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    PrintUsage("thumbnail");
    return kExitUsage;
  }
  Result<std::string> path = VtfOfInput(files[0]);
  Result<vtf::VtfTexture> texture =
      path ? vtf::ReadVtfFile(*path) : Result<vtf::VtfTexture>(path.failure());
  Result<vtf::RgbaImage> picture =
      texture ? vtf::MakeThumbnail(*texture, size) : Result<vtf::RgbaImage>(texture.failure());
  if (!picture) {
    std::fprintf(stderr, "%s\n", picture.error().c_str());
    return kExitFailed;
  }
  if (Status written = WritePng(*picture, true, files[1]); !written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace kw::cli
