// `kilnworks tga IMAGE [MORE ...] -o DIR [--alpha IMAGE]`: the material compile's image step on
// its own: each image becomes a TGA with power-of-two sides in DIR (with the alpha image's grey
// values as its alpha channel when given); prints the conversion log.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/CommandSettings.h"
#include "app/cli/ConsolePrompts.h"
#include "app/cli/OutputFolder.h"
#include "app/cli/TerminalText.h"
#include "materials/BatchNames.h"
#include "materials/ImageConversion.h"

namespace kw::cli {

int RunTgaCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("tga", args, parsed)) return *done;
  const std::vector<std::string>& images = parsed.Operands();
  const std::string outputFolder = parsed.Value("-o");
  const std::string alpha = parsed.Value("--alpha");
  if (!MakeOutputFolder(outputFolder, "tga")) return kExitFailed;
  ConsolePrompts prompts;
  if (std::string clash = SameTgaNameClash(images); !clash.empty()) {
    prompts.Tell(clash, "TGA Error", PromptIcon::Error);
    return kExitFailed;
  }
  // The person's limit on image sizes holds here as in the window.
  ImageLimits limits = ImageLimitsFromSettings(*OpenCommandSettings(parsed));
  bool allMade = true;
  for (const std::string& image : images) {
    std::string log;
    std::string tga = alpha.empty()
                          ? ConvertToTga(prompts, image, outputFolder, log, limits)
                          : ConvertToTgaWithAlpha(prompts, image, alpha, outputFolder, log, limits);
    if (tga.empty()) allMade = false;
    PrintWindowText(log);
    if (!tga.empty()) std::printf("%s\n", tga.c_str());
  }
  return allMade ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
