// `kilnworks thumbnail FILE -s SIZE OUT.png`: a square picture for a file manager (the
// freedesktop thumbnailer entries call it with %i, %s and %o). A model (.mdl) is rendered
// off-screen; a texture (.vtf, or a .vmt naming one) gives its first frame fitted into the square.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/image/PictureOutput.h"
#include "common/Paths.h"
#include "textures/Thumbnail.h"
#include "textures/VtfReader.h"
#include "vtfexport/MaterialTexture.h"
#include "vtfexport/PngFile.h"

namespace kw::cli {
namespace {

struct ThumbnailArgs {
  std::string input;
  std::string output;
  uint32_t size = 256;
};

std::optional<ThumbnailArgs> ParseThumbnailArgs(const std::vector<std::string>& args) {
  ThumbnailArgs parsed;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-s" || arg == "--size") {
      if (i + 1 >= args.size()) return std::nullopt;
      const std::string& n = args[++i];
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), parsed.size);
      if (ec != std::errc() || end != n.data() + n.size() || parsed.size == 0 ||
          parsed.size > 4096) {
        std::fprintf(stderr, "-s takes a size of 1 to 4096 pixels, not %s\n", n.c_str());
        return std::nullopt;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "Unknown option %s\n", arg.c_str());
      return std::nullopt;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return std::nullopt;
  parsed.input = files[0];
  parsed.output = files[1];
  return parsed;
}

int TextureThumbnail(const ThumbnailArgs& args) {
  Result<std::string> path = VtfOfInput(args.input);
  Result<vtf::VtfTexture> texture =
      path ? vtf::ReadVtfFile(*path) : Result<vtf::VtfTexture>(path.failure());
  Result<vtf::RgbaImage> picture =
      texture ? vtf::MakeThumbnail(*texture, args.size) : Result<vtf::RgbaImage>(texture.failure());
  if (!picture) {
    std::fprintf(stderr, "%s\n", picture.error().c_str());
    return kExitFailed;
  }
  if (Status written = WritePng(*picture, true, args.output); !written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return kExitFailed;
  }
  return kExitOk;
}

int ModelThumbnail(const ThumbnailArgs& args) {
  RenderRequest request;
  request.width = request.height = static_cast<int>(args.size);
  return RenderModelPicture(args.input, args.output, request) ? kExitOk : kExitFailed;
}

}  // namespace

int RunThumbnailCommand(const std::vector<std::string>& args) {
  std::optional<ThumbnailArgs> parsed = ParseThumbnailArgs(args);
  if (!parsed) {
    PrintUsage("thumbnail");
    return kExitUsage;
  }
  const std::string_view input = parsed->input;
  const bool model = EqualsIgnoringCase(input.substr(StripExtension(input).size()), ".mdl");
  return model ? ModelThumbnail(*parsed) : TextureThumbnail(*parsed);
}

}  // namespace kw::cli
