#include "app/cli/CommandSettings.h"

#include <QString>
#include <filesystem>

#include "app/QtSettingsStore.h"
#include "app/cli/ArgSyntax.h"
#include "app/cli/OverlaidSettingsStore.h"
#include "common/Platform.h"
#include "common/SettingsKeys.h"

namespace kw::cli {
namespace {

struct FolderOption {
  const char* option;
  const settings::TextSetting& setting;
};

// Every option that stands for a folder setting.
const FolderOption kFolderOptions[] = {
    {"--sdk", settings::kSdkDirectory},
    {"--game", settings::kGameDirectory},
    {"--materials", settings::kMaterialsDir},
};

// The settings are named after the executable, as the window's are.
std::unique_ptr<SettingsStore> OpenPersonsSettings() {
  const std::string self = platform::OwnProgramPath();
  std::string name =
      self.empty() ? std::string("kilnworks") : std::filesystem::path(self).stem().string();
  return OpenUserSettings(QString::fromStdString(name));
}

}  // namespace

std::unique_ptr<SettingsStore> OpenCommandSettings(const ParsedArgs& args) {
  auto store = std::make_unique<OverlaidSettingsStore>(OpenPersonsSettings());
  if (args.Has("--time-limit"))
    // The option's table keeps the number within int32_t.
    store->Set(settings::kToolTimeLimit, static_cast<int32_t>(args.Number("--time-limit")));
  else if (store->Get(settings::kToolTimeLimit) <= 0)
    store->Set(settings::kToolTimeLimit, kCommandLineToolTimeLimitSeconds);
  for (const FolderOption& folder : kFolderOptions)
    if (args.Has(folder.option)) store->Set(folder.setting, args.Value(folder.option));
  return store;
}

}  // namespace kw::cli
