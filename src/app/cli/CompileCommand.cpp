// `kilnworks compile PROJECT.sc [--sdk DIR] [--game DIR] [--materials DIR] [--time-limit S]`: the
// Compile button of the model compile page without the window: writes the QC, runs studiomdl on
// it with the project's option switches, prints the status window's text as it grows and the
// verdict.
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsoleJob.h"
#include "app/cli/ModelProjectSession.h"
#include "modelcompile/ModelCompile.h"

namespace kw::cli {

int RunCompileCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("compile", args, parsed)) return *done;
  ModelProjectSession session;
  if (!OpenModelProject(parsed, session)) return kExitFailed;
  ModelCompileContext context = session.Context();
  std::optional<PreparedModelCompile> prepared = PrepareModelCompile(context);
  if (!prepared) return kExitFailed;
  JobVerdict verdict = RunConsoleJob(prepared->work, session.prompts);
  return verdict.Succeeded() ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
