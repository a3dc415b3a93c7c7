// `kilnworks vtf-info FILE.vtf|FILE.vmt`: the header facts of a texture, one a line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "textures/VtfReader.h"
#include "vtfexport/MaterialTexture.h"
#include "vtfexport/VtfFacts.h"

namespace kw::cli {

int RunVtfInfoCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("vtf-info", args, parsed)) return *done;
  Result<std::string> path = VtfOfInput(parsed.Operands()[0]);
  if (!path) {
    std::fprintf(stderr, "%s\n", path.error().c_str());
    return kExitFailed;
  }
  Result<vtf::VtfTexture> texture = vtf::ReadVtfFile(*path);
  if (!texture) {
    std::fprintf(stderr, "%s\n", texture.error().c_str());
    return kExitFailed;
  }
  std::printf("file: %s\n", path->c_str());
  for (const std::string& line : VtfFactLines(texture->info)) std::printf("%s\n", line.c_str());
  return kExitOk;
}

}  // namespace kw::cli
