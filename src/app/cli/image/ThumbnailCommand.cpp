// `kilnworks thumbnail FILE -s SIZE OUT.png`: a square picture for a file manager (the
// freedesktop thumbnailer entries call it with %i, %s and %o). A model (.mdl) is rendered
// off-screen; a texture (.vtf, or a .vmt naming one) gives its first frame fitted into the square.
#include <cstdio>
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
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("thumbnail", args, parsed)) return *done;
  ThumbnailArgs thumbnail;
  thumbnail.input = parsed.Operands()[0];
  thumbnail.output = parsed.Operands()[1];
  thumbnail.size = static_cast<uint32_t>(parsed.Number("-s", thumbnail.size));  // 1 to 4096
  const std::string_view input = thumbnail.input;
  const bool model = EqualsIgnoringCase(input.substr(StripExtension(input).size()), ".mdl");
  return model ? ModelThumbnail(thumbnail) : TextureThumbnail(thumbnail);
}

}  // namespace kw::cli
