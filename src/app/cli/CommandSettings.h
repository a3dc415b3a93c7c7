// The settings a sub-command runs with: the person's settings, as the window would use them, with
// the command line's options laid over them. The options that stand for a setting (--sdk,
// --game, --materials, --time-limit) are mapped to it here once, for every command.
#pragma once

#include <cstdint>
#include <memory>

#include "common/SettingsStore.h"

namespace kw::cli {

class ParsedArgs;

// A tool's time limit on the command line when neither --time-limit nor the "ToolTimeLimit"
// setting gives one: a script must not wait for ever on a tool that hangs, and an hour is far
// beyond any compile of a real model.
inline constexpr int32_t kCommandLineToolTimeLimitSeconds = 3600;

// The person's settings with the options of args on top, and the tool time limit: --time-limit,
// else the setting, else kCommandLineToolTimeLimitSeconds. Whatever the run writes stays in it.
std::unique_ptr<SettingsStore> OpenCommandSettings(const ParsedArgs& args);

}  // namespace kw::cli
