// The application's name: the executable's file name without its extension. It names the
// settings file and titles the message boxes that have no title of their own.
#pragma once

#include <QString>

namespace kw {

// From a program path ("/usr/bin/kilnworks" -> "kilnworks", "tool.bin" -> "tool").
QString ApplicationNameFromPath(const QString& programPath);

}  // namespace kw
