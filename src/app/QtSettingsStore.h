// The real SettingsStore: a per-user INI file through QSettings, organisation "Brackenset",
// application = the executable's name, one INI section per settings section. Every write is
// saved at once (QSettings replaces the file atomically).
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "common/SettingsStore.h"

namespace kw {

class QtSettingsStore : public SettingsStore {
 public:
  // The file of the given path (tests, and OpenUserSettings below).
  explicit QtSettingsStore(const QString& iniPath);

  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue = {}) const override;
  // A stored text that is not a whole number yields the default, as a text value read as an
  // integer does in the registry.
  int32_t GetProfileInt(std::string_view section, std::string_view key,
                        int32_t defaultValue) const override;
  void WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) override;
  void WriteProfileInt(std::string_view section, std::string_view key, int32_t value) override;

  QSettings::Status status() const { return settings_.status(); }
  bool HoldsAnyKey() const { return !settings_.allKeys().isEmpty(); }
  QString fileName() const { return settings_.fileName(); }

 private:
  mutable QSettings settings_;
};

// Where the person's settings live: <config>/Brackenset/<applicationName>.ini.
QString UserSettingsPath(const QString& applicationName);

// Opens the person's settings. A file that cannot be read or parsed is left untouched; the run
// goes on with the defaults held in memory, and one line on stderr says so.
std::unique_ptr<SettingsStore> OpenUserSettings(const QString& applicationName);
std::unique_ptr<SettingsStore> OpenSettingsFile(const QString& iniPath);

}  // namespace kw
