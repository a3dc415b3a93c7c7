// `kilnworks smd-info FILE.smd`: prints what the "Reference SMD Info" dialog shows for the file.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/TerminalText.h"
#include "smdtools/SmdInfo.h"

namespace kw::cli {

int RunSmdInfoCommand(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty()) {
    PrintUsage("smd-info");
    return kExitUsage;
  }
  SmdInfo info = DescribeReferenceSmd(args[0]);
  std::string text = TerminalText(info.text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return info.failure ? kExitFailed : kExitOk;
}

}  // namespace kw::cli
