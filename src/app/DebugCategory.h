// Debug lines of deep logic go to the Qt logging category "kilnworks" at debug level, off unless
// enabled: QT_LOGGING_RULES="kilnworks.debug=true" (a rule names the category, then the level).
// KILNWORKS_DEBUG still sends them to stderr.
#pragma once

#include <QLoggingCategory>

namespace kw {

Q_DECLARE_LOGGING_CATEGORY(kilnworksDebug)

// Sets the DebugOutput sink to the category when its debug level is enabled.
void InstallDebugSink();

}  // namespace kw
