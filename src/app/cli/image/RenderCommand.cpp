// `kilnworks render MODEL.mdl -o OUT.png [--size WxH] [--sequence NAME --frame N] [--skin N]
// [--angle YAW,PITCH] [--mask] [--game DIR]`: one picture of a model drawn off-screen (no window,
// no display), framed whole as posed, its base textures from the game folder DIR (else the
// configured one). --mask writes the coverage mask: covered pixels white, the rest black.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/CommandSettings.h"
#include "app/cli/image/PictureOutput.h"
#include "common/SettingsKeys.h"
#include "modelview/RenderImage.h"

namespace kw::cli {
namespace {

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

// The request of the command line; empty error text when every value suits.
std::string ReadRequest(const ParsedArgs& args, RenderRequest& request) {
  if (args.Has("--size") && !ParseSize(args.Value("--size"), request.width, request.height))
    return std::string("--size takes WIDTHxHEIGHT (1 to 8192 each), not \"") +
           args.Value("--size") + "\"";
  if (args.Has("--angle") &&
      !ParseAngle(args.Value("--angle"), request.yawDegrees, request.pitchDegrees))
    return std::string("--angle takes YAW,PITCH in degrees (pitch -90 to 90), not \"") +
           args.Value("--angle") + "\"";
  request.sequence = args.Value("--sequence");
  // The table keeps both within int.
  request.frame = static_cast<int>(args.Number("--frame", request.frame));
  request.skin = static_cast<int>(args.Number("--skin", request.skin));
  request.mask = args.Has("--mask");
  return {};
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("render", args, parsed)) return *done;
  RenderRequest request;
  if (std::string problem = ReadRequest(parsed, request); !problem.empty())
    return ReportUsageError("render", problem);
  // The mask has no colour: it needs no textures, unless a game folder is given anyway.
  std::string game;
  if (!request.mask || parsed.Has("--game"))
    game = OpenCommandSettings(parsed)->Get(settings::kGameDirectory);
  return RenderModelPicture(parsed.Operands()[0], parsed.Value("-o"), request, game) ? kExitOk
                                                                                     : kExitFailed;
}

}  // namespace kw::cli
