// `kilnworks smd-replace FILE.smd OLD NEW`: the dialog's "Replace All" without the question.
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsolePrompts.h"
#include "smdtools/SmdReplaceAll.h"

namespace kw::cli {

int RunSmdReplaceCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("smd-replace", args, parsed)) return *done;
  ConsolePrompts prompts;
  ReplaceAllRequest request;
  request.path = parsed.Operands()[0];
  request.oldText = parsed.Operands()[1];
  request.newText = parsed.Operands()[2];
  request.applicationName = "kilnworks";
  request.askFirst = false;
  return ReplaceAll(request, prompts) == ReplaceAllOutcome::Replaced ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
