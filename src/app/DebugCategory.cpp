// The debug sink on Qt logging. The category is "kilnworks": Qt reads a rule's last ".debug" as
// the level, so the rule "kilnworks.debug=true" enables the debug lines of "kilnworks" (a
// category named "kilnworks.debug" would have needed "kilnworks.debug.debug=true").
#include "app/DebugCategory.h"

#include <cstdlib>

#include "common/DebugOutput.h"

namespace kw {

Q_LOGGING_CATEGORY(kilnworksDebug, "kilnworks", QtWarningMsg)

void InstallDebugSink() {
  if (std::getenv("KILNWORKS_DEBUG") || !kilnworksDebug().isDebugEnabled()) return;
  SetDebugSink([](std::string_view line) {
    qCDebug(kilnworksDebug, "%.*s", static_cast<int>(line.size()), line.data());
  });
}

}  // namespace kw
