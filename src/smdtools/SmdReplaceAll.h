// The "Replace All" action of the reference SMD dialog, free of any window: it checks the
// request, asks the replacement question, and reports every failure and the number of material
// lines renamed through the Prompts port.
#pragma once

#include <string>

#include "common/Prompts.h"

namespace kw {

struct ReplaceAllRequest {
  std::string path;
  std::string oldText;
  std::string newText;
  std::string applicationName;  // the title of the empty-file message
  bool askFirst = true;         // the command line replaces without asking
};

enum class ReplaceAllOutcome { Refused, Cancelled, Failed, Replaced };

ReplaceAllOutcome ReplaceAll(const ReplaceAllRequest& request, Prompts& prompts);

}  // namespace kw
