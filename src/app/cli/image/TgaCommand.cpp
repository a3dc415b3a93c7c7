// `kilnworks tga IMAGE [MORE ...] -o DIR [--alpha IMAGE]`: the material compile's image step on
// its own: each image becomes a TGA with power-of-two sides in DIR (with the alpha image's grey
// values as its alpha channel when given); prints the conversion log.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/ModelCompileCli.h"
#include "app/cli/OutputFolder.h"
#include "materials/BatchNames.h"
#include "materials/ImageConversion.h"

namespace kw::cli {
namespace {

struct TgaArgs {
  std::vector<std::string> images;
  std::string outputFolder;
  std::string alpha;
};

std::optional<TgaArgs> ParseTgaArgs(const std::vector<std::string>& args) {
  TgaArgs parsed;
  bool haveOutput = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool takesValue = arg == "-o" || arg == "--output" || arg == "--alpha";
    if (takesValue && i + 1 >= args.size()) {
      std::fprintf(stderr, "%s needs a value\nUsage: %s\n", arg.c_str(), UsageOf("tga").c_str());
      return std::nullopt;
    }
    if (arg == "-o" || arg == "--output") {
      parsed.outputFolder = args[++i];
      haveOutput = true;
    } else if (arg == "--alpha") {
      parsed.alpha = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "Unknown option %s\nUsage: %s\n", arg.c_str(), UsageOf("tga").c_str());
      return std::nullopt;
    } else {
      parsed.images.push_back(arg);
    }
  }
  if (parsed.images.empty() || !haveOutput || parsed.outputFolder.empty()) {
    std::fprintf(stderr, "Usage: %s\n", UsageOf("tga").c_str());
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

int RunTgaCommand(const std::vector<std::string>& args) {
  std::optional<TgaArgs> parsed = ParseTgaArgs(args);
  if (!parsed) return kExitUsage;
  if (!MakeOutputFolder(parsed->outputFolder, "tga")) return kExitFailed;
  ConsolePrompts prompts;
  if (std::string clash = SameTgaNameClash(parsed->images); !clash.empty()) {
    prompts.Tell(clash, "TGA Error", PromptIcon::Error);
    return kExitFailed;
  }
  // The person's limit on image sizes holds here as in the window.
  ImageLimits limits = ImageLimitsFromSettings(*OpenModelCompileSettings(ModelCompileArgs{}));
  bool allMade = true;
  for (const std::string& image : parsed->images) {
    std::string log;
    std::string tga = parsed->alpha.empty()
                          ? ConvertToTga(prompts, image, parsed->outputFolder, log, limits)
                          : ConvertToTgaWithAlpha(prompts, image, parsed->alpha,
                                                  parsed->outputFolder, log, limits);
    if (tga.empty()) allMade = false;
    PrintWindowText(log);
    if (!tga.empty()) std::printf("%s\n", tga.c_str());
  }
  return allMade ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
