// `kilnworks thumbnail MODEL.mdl -s SIZE OUT.png`: a square picture of a model for a file
// manager (the freedesktop thumbnailer entry calls it with %i, %s and %o), drawn off-screen.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/image/PictureOutput.h"

namespace kw::cli {
namespace {

struct ThumbnailArgs {
  std::string model;
  std::string output;
  int size = 256;
};

std::optional<ThumbnailArgs> ParseThumbnailArgs(const std::vector<std::string>& args) {
  ThumbnailArgs parsed;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-s" || arg == "--size") {
      int size = 0;
      char extra = 0;
      if (i + 1 >= args.size() || std::sscanf(args[++i].c_str(), "%d%c", &size, &extra) != 1 ||
          size < 1 || size > 4096)
        return std::nullopt;
      parsed.size = size;
    } else if (!arg.empty() && arg[0] == '-') {
      return std::nullopt;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return std::nullopt;
  parsed.model = files[0];
  parsed.output = files[1];
  return parsed;
}

}  // namespace

int RunThumbnailCommand(const std::vector<std::string>& args) {
  std::optional<ThumbnailArgs> parsed = ParseThumbnailArgs(args);
  if (!parsed) {
    PrintUsage("thumbnail");
    return kExitUsage;
  }
  RenderRequest request;
  request.width = request.height = parsed->size;
  return RenderModelPicture(parsed->model, parsed->output, request) ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
