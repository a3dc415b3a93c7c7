// `kilnworks smd-replace FILE.smd OLD NEW`: the dialog's "Replace All" without the question.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/ConsolePrompts.h"
#include "smdtools/SmdReplaceAll.h"

namespace kw::cli {

int RunSmdReplaceCommand(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    PrintUsage("smd-replace");
    return kExitUsage;
  }
  ConsolePrompts prompts;
  ReplaceAllRequest request;
  request.path = args[0];
  request.oldText = args[1];
  request.newText = args[2];
  request.applicationName = "kilnworks";
  request.askFirst = false;
  return ReplaceAll(request, prompts) == ReplaceAllOutcome::Replaced ? kExitOk : kExitFailed;
}

}  // namespace kw::cli
