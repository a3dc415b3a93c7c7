// The real SettingsStore: a per-user INI file through QSettings, organisation "Brackenset",
// application = the executable's name, one INI section per settings section. A write is saved at
// once, or, inside a SettingsSave, together with the others when the save ends (QSettings
// replaces the file atomically). Values longer than kMaxStoredValueBytes are refused both ways.
#pragma once

#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "common/SettingsStore.h"

namespace kw {

// Tells the person about a value the store refused; by default a line on stderr.
using SettingsNotice = std::function<void(const std::string& text)>;

class QtSettingsStore : public SettingsStore {
 public:
  // The file of the given path (tests, and OpenUserSettings below). A lock file that a killed
  // save left beside it is removed.
  explicit QtSettingsStore(const QString& iniPath, SettingsNotice notice = {});

  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue = {}) const override;
  // A stored text that is not a whole number yields the default.
  int32_t GetProfileInt(std::string_view section, std::string_view key,
                        int32_t defaultValue) const override;
  void WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) override;
  void WriteProfileInt(std::string_view section, std::string_view key, int32_t value) override;
  void BeginSave() override { ++saveDepth_; }
  void EndSave() override;

  QSettings::Status status() const { return settings_.status(); }
  bool HoldsAnyKey() const { return !settings_.allKeys().isEmpty(); }
  QString fileName() const { return settings_.fileName(); }

 private:
  void Saved();
  void Tell(const std::string& text) const;

  mutable QSettings settings_;
  SettingsNotice notice_;
  int saveDepth_ = 0;
  bool unsaved_ = false;
};

// Removes "<iniPath>.lock" when the process that made it is gone (a save killed part-way); a lock
// held by a running process is left to it.
void RemoveStaleSettingsLock(const QString& iniPath);

// Where the person's settings live: <config>/Brackenset/<applicationName>.ini.
QString UserSettingsPath(const QString& applicationName);

// Opens the person's settings. A file that cannot be read or parsed is left untouched; the run
// goes on with the defaults held in memory, and one line on stderr says so.
std::unique_ptr<SettingsStore> OpenUserSettings(const QString& applicationName,
                                                SettingsNotice notice = {});
std::unique_ptr<SettingsStore> OpenSettingsFile(const QString& iniPath, SettingsNotice notice = {});

}  // namespace kw
