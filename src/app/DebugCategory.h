// Debug lines of deep logic go to the Qt logging category "kilnworks.debug", off unless enabled
// (QT_LOGGING_RULES="kilnworks.debug=true"); KILNWORKS_DEBUG still sends them to stderr.
#pragma once

#include <QLoggingCategory>

namespace kw {

Q_DECLARE_LOGGING_CATEGORY(kilnworksDebug)

// Sets the DebugOutput sink to the category when it is enabled.
void InstallDebugSink();

}  // namespace kw
