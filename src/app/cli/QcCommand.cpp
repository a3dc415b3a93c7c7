// `kilnworks qc PROJECT.sc [--materials DIR]`: loads the project and writes its QC script next to
// the reference SMD, as the Compile button does before it runs studiomdl; prints the QC's path.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ModelProjectSession.h"
#include "modelcompile/QcGenerator.h"

namespace kw::cli {

int RunQcCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("qc", args, parsed)) return *done;
  ModelProjectSession session;
  if (!OpenModelProject(parsed, session)) return kExitFailed;
  ModelCompileContext context = session.Context();
  std::string qcPath;
  if (!GenerateQc(context, qcPath)) return kExitFailed;
  std::printf("%s\n", qcPath.c_str());
  return kExitOk;
}

}  // namespace kw::cli
