// Options, settings and output shared by the model compile sub-commands.
#include "app/cli/ModelCompileCli.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/Platform.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ProjectStore.h"

#include <QString>

#include "app/QtSettingsStore.h"

namespace kw::cli {

std::optional<ModelCompileArgs> ParseModelCompileArgs(const std::vector<std::string>& args,
                                                      const std::vector<std::string>& allowed,
                                                      const char* usage) {
  ModelCompileArgs parsed;
  bool haveFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) == 0) {
      std::string name = arg.substr(2);
      if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
        std::fprintf(stderr, "Unknown option %s\nUsage: %s\n", arg.c_str(), usage);
        return std::nullopt;
      }
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "%s needs a %s\nUsage: %s\n", arg.c_str(),
                     name == "time-limit" ? "number of seconds" : "folder", usage);
        return std::nullopt;
      }
      std::string value = args[++i];
      if (name == "time-limit") {
        parsed.timeLimitSeconds = ParseTimeLimit(value);
        if (!parsed.timeLimitSeconds) {
          std::fprintf(stderr, "Usage: %s\n", usage);
          return std::nullopt;
        }
      }
      if (name == "sdk") parsed.sdkDirectory = value;
      if (name == "game") parsed.gameDirectory = value;
      if (name == "materials") parsed.materialDirectory = value;
    } else if (!haveFile && !arg.empty()) {
      parsed.file = arg;
      haveFile = true;
    } else {
      std::fprintf(stderr, "Usage: %s\n", usage);
      return std::nullopt;
    }
  }
  if (!haveFile) {
    std::fprintf(stderr, "Usage: %s\n", usage);
    return std::nullopt;
  }
  return parsed;
}

// A later override of the same section and key replaces the earlier one.
void OverriddenSettingsStore::Override(std::string_view section, std::string_view key,
                                       std::string value) {
  overrides_[{std::string(section), std::string(key)}] = std::move(value);
}

// An override wins even when its text is empty; the default matters only when the base store is
// asked.
std::string OverriddenSettingsStore::GetProfileString(std::string_view section,
                                                      std::string_view key,
                                                      std::string_view defaultValue) const {
  auto it = overrides_.find({std::string(section), std::string(key)});
  if (it != overrides_.end()) return it->second;
  return base_->GetProfileString(section, key, defaultValue);
}

// Integers have a map of their own. A value overridden as text is not seen here, and the base
// store answers instead.
int32_t OverriddenSettingsStore::GetProfileInt(std::string_view section, std::string_view key,
                                               int32_t defaultValue) const {
  auto it = intOverrides_.find({std::string(section), std::string(key)});
  if (it != intOverrides_.end()) return it->second;
  return base_->GetProfileInt(section, key, defaultValue);
}

// The write stays in memory and does not reach base_, so a command-line run leaves the person's
// stored settings as they were. Later reads through this store do see the new value.
void OverriddenSettingsStore::WriteProfileString(std::string_view section, std::string_view key,
                                                 std::string_view value) {
  Override(section, key, std::string(value));
}

void OverriddenSettingsStore::WriteProfileInt(std::string_view section, std::string_view key,
                                              int32_t value) {
  intOverrides_[{std::string(section), std::string(key)}] = value;
}

namespace {

// The settings are named after the executable, as the window's are.
std::unique_ptr<SettingsStore> OpenPersonsSettings() {
  const std::string self = platform::OwnProgramPath();
  std::string name =
      self.empty() ? std::string("kilnworks") : std::filesystem::path(self).stem().string();
  return OpenUserSettings(QString::fromStdString(name));
}

}  // namespace

std::optional<int32_t> ParseTimeLimit(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || seconds < 0 || seconds > INT32_MAX / 1000 ||
      !std::isdigit(static_cast<unsigned char>(text[0]))) {
    std::fprintf(stderr, "--time-limit needs a whole number of seconds, not \"%s\"\n",
                 text.c_str());
    return std::nullopt;
  }
  return static_cast<int32_t>(seconds);
}

std::unique_ptr<SettingsStore> OpenModelCompileSettings(const ModelCompileArgs& args) {
  auto store = std::make_unique<OverriddenSettingsStore>(OpenPersonsSettings());
  if (args.timeLimitSeconds)
    store->Set(settings::kToolTimeLimit, *args.timeLimitSeconds);
  else if (store->Get(settings::kToolTimeLimit) <= 0)
    store->Set(settings::kToolTimeLimit, kCommandLineToolTimeLimitSeconds);
  if (args.sdkDirectory)
    store->Override(settings::kKilnworks, settings::kSdkDirectory, *args.sdkDirectory);
  if (args.gameDirectory)
    store->Override(settings::kKilnworks, settings::kGameDirectory, *args.gameDirectory);
  if (args.materialDirectory)
    store->Override(settings::kKilnworks, settings::kMaterialsDir, *args.materialDirectory);
  return store;
}

bool OpenModelProject(const ModelCompileArgs& args, ModelCompileSession& session) {
  session.settings = OpenModelCompileSettings(args);
  const SettingsStore& settings = *session.settings;
  session.options = ReadModelOptionsSettings(settings);
  session.project = ReadModelProjectSettings(settings);
  session.project.materialDirectory = settings.Get(settings::kMaterialsDir);
  return LoadProjectFile(args.file, session.project, session.options, session.lists,
                         session.document, session.prompts);
}

// Adds a final newline when the text lacks one; empty text prints nothing.
void PrintWindowText(std::string_view text) {
  std::string out = TerminalText(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (!out.empty() && out.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A piece may stop in the middle of a line, so no newline is added. The flush makes each piece
// visible while the job is still running.
void PrintLogPiece(std::string_view text, std::FILE* stream) {
  std::string out = TerminalText(text);
  std::fwrite(out.data(), 1, out.size(), stream);
  std::fflush(stream);
}

}  // namespace kw::cli
