#include "app/DebugCategory.h"

#include <cstdlib>

#include "common/DebugOutput.h"

namespace kw {

Q_LOGGING_CATEGORY(kilnworksDebug, "kilnworks.debug", QtWarningMsg)

void InstallDebugSink() {
  if (std::getenv("KILNWORKS_DEBUG") || !kilnworksDebug().isDebugEnabled()) return;
  SetDebugSink([](std::string_view line) {
    qCDebug(kilnworksDebug, "%.*s", static_cast<int>(line.size()), line.data());
  });
}

}  // namespace kw
