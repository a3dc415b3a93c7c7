// `kilnworks smd-info FILE.smd`: prints what the "Reference SMD Info" dialog shows for the file
// (on stderr when the file cannot be described).
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/CommandEntries.h"
#include "app/cli/TerminalText.h"
#include "smdtools/SmdInfo.h"

namespace kw::cli {

int RunSmdInfoCommand(const std::vector<std::string>& args) {
  ParsedArgs parsed;
  if (std::optional<int> done = ReadCommandLine("smd-info", args, parsed)) return *done;
  SmdInfo info = DescribeReferenceSmd(parsed.Operands()[0]);
  std::string text = TerminalText(info.text);
  std::fwrite(text.data(), 1, text.size(), info.failure ? stderr : stdout);
  return info.failure ? kExitFailed : kExitOk;
}

}  // namespace kw::cli
