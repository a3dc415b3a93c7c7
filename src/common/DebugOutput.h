// Debug lines of deep logic (the animation decoder) go to one replaceable sink: nothing by
// default, a Qt logging category in the application, stderr when KILNWORKS_DEBUG is set.
#pragma once

#include <functional>
#include <string_view>

namespace kw {

using DebugSink = std::function<void(std::string_view)>;

void SetDebugSink(DebugSink sink);
bool DebugOutputEnabled();
void DebugOutput(std::string_view line);

}  // namespace kw
