// `kilnworks render MODEL.mdl -o OUT.png [--size WxH] [--sequence NAME --frame N] [--skin N]
// [--angle YAW,PITCH] [--mask] [--game DIR]`: one picture of a model drawn off-screen (no window,
// no display), framed whole as posed, its base textures from the game folder DIR (else the
// configured one). --mask writes the coverage mask: covered pixels white, the rest black.
#include <QImage>
#include <QString>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ModelCompileCli.h"
#include "app/cli/image/PictureOutput.h"
#include "common/SettingsKeys.h"
#include "modelview/RenderImage.h"

namespace kw::cli {
namespace {

struct RenderArgs {
  std::string model;
  std::string output;
  RenderRequest request;
  std::optional<std::string> game;
};

bool ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
    return false;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

bool ParseAngle(const std::string& text, float& yaw, float& pitch) {
  float y = 0, p = 0;
  char comma = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%f%c%f%c", &y, &comma, &p, &extra) != 3 || comma != ',')
    return false;
  if (!(p >= -90.0f && p <= 90.0f) || !(y >= -3600.0f && y <= 3600.0f)) return false;
  yaw = y;
  pitch = p;
  return true;
}

bool ParseCount(const std::string& text, int& value) {
  int v = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%d%c", &v, &extra) != 1 || v < 0) return false;
  value = v;
  return true;
}

std::optional<RenderArgs> ParseRenderArgs(const std::vector<std::string>& args) {
  RenderArgs parsed;
  bool frameGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "-o" || arg == "--output" || arg == "--size" ||
                            arg == "--sequence" || arg == "--frame" || arg == "--skin" ||
                            arg == "--angle" || arg == "--game";
    if (takesValue && i + 1 >= args.size()) {
      std::fprintf(stderr, "%s needs a value\n", arg.c_str());
      return std::nullopt;
    }
    bool ok = true;
    if (arg == "-o" || arg == "--output") {
      parsed.output = args[++i];
    } else if (arg == "--size") {
      ok = ParseSize(args[++i], parsed.request.width, parsed.request.height);
    } else if (arg == "--sequence") {
      parsed.request.sequence = args[++i];
    } else if (arg == "--frame") {
      ok = ParseCount(args[++i], parsed.request.frame);
      frameGiven = true;
    } else if (arg == "--skin") {
      ok = ParseCount(args[++i], parsed.request.skin);
    } else if (arg == "--angle") {
      ok = ParseAngle(args[++i], parsed.request.yawDegrees, parsed.request.pitchDegrees);
    } else if (arg == "--game") {
      parsed.game = args[++i];
    } else if (arg == "--mask") {
      parsed.request.mask = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "Unknown option %s\n", arg.c_str());
      return std::nullopt;
    } else if (parsed.model.empty()) {
      parsed.model = arg;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "Bad value for %s\n", arg.c_str());
      return std::nullopt;
    }
  }
  if (frameGiven && parsed.request.sequence.empty()) {
    std::fprintf(stderr, "--frame needs --sequence\n");
    return std::nullopt;
  }
  if (parsed.model.empty() || parsed.output.empty()) return std::nullopt;
  return parsed;
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args) {
  std::optional<RenderArgs> parsed = ParseRenderArgs(args);
  if (!parsed) {
    PrintUsage("render");
    return kExitUsage;
  }
  std::string game;
  if (parsed->game)
    game = *parsed->game;
  else if (!parsed->request.mask)  // the mask has no colour: no need for the settings
    game = OpenModelCompileSettings(ModelCompileArgs{})->Get(settings::kGameDirectory);
  return RenderModelPicture(parsed->model, parsed->output, parsed->request, game) ? kExitOk
                                                                                  : kExitFailed;
}

}  // namespace kw::cli
