// The per-user settings: named sections holding text or 32-bit integer values. The real store is
// a QSettings file (app/), the same one for the window and the command line; the command line
// reads through it with its options and its own writes laid over it in memory, so that a run
// never changes what the window opens with. Tests use MemorySettingsStore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "common/SettingsKeys.h"

namespace kw {

// The longest text a setting or a project value may hold. Paths, shader names and a few lines of
// extra QC fit many times over; a value past it is a pasted file or a hostile project, and
// copying it into the settings file would make every later save rewrite megabytes.
inline constexpr size_t kMaxStoredValueBytes = 64 * 1024;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string GetProfileString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue = {}) const = 0;
  virtual int32_t GetProfileInt(std::string_view section, std::string_view key,
                                int32_t defaultValue) const = 0;
  // Write failures are not reported: no caller could do anything about them.
  virtual void WriteProfileString(std::string_view section, std::string_view key,
                                  std::string_view value) = 0;
  virtual void WriteProfileInt(std::string_view section, std::string_view key, int32_t value) = 0;

  // A declared setting (common/SettingsKeys.h), read with its own default or written in its own
  // section. Every page and job goes through these; the four calls above are for the stores.
  std::string Get(const settings::TextSetting& setting) const {
    return GetProfileString(setting.section, setting.key, setting.defaultValue);
  }
  int32_t Get(const settings::IntSetting& setting) const {
    return GetProfileInt(setting.section, setting.key, setting.defaultValue);
  }
  void Set(const settings::TextSetting& setting, std::string_view value) {
    WriteProfileString(setting.section, setting.key, value);
  }
  void Set(const settings::IntSetting& setting, int32_t value) {
    WriteProfileInt(setting.section, setting.key, value);
  }

  // Writes between BeginSave() and the matching EndSave() reach the file together, once, at the
  // end (see SettingsSave); a store held in memory has nothing to do.
  virtual void BeginSave() {}
  virtual void EndSave() {}
};

// One save of many settings (a page's fields, the window closing): the settings file is written
// once when the outermost SettingsSave ends, not once per value.
class SettingsSave {
 public:
  explicit SettingsSave(SettingsStore& store) : store_(store) { store_.BeginSave(); }
  ~SettingsSave() { store_.EndSave(); }
  SettingsSave(const SettingsSave&) = delete;
  SettingsSave& operator=(const SettingsSave&) = delete;

 private:
  SettingsStore& store_;
};

// Settings held in memory only. Integers and texts are kept apart, stricter than the settings
// file (where a text of digits reads as its number): a key written as text reads back as the
// integer default, so that a test catches a page reading a setting as another type than it wrote.
class MemorySettingsStore : public SettingsStore {
 public:
  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue = {}) const override {
    auto it = texts_.find({std::string(section), std::string(key)});
    return it == texts_.end() ? std::string(defaultValue) : it->second;
  }
  int32_t GetProfileInt(std::string_view section, std::string_view key,
                        int32_t defaultValue) const override {
    auto it = ints_.find({std::string(section), std::string(key)});
    return it == ints_.end() ? defaultValue : it->second;
  }
  void WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) override {
    texts_[{std::string(section), std::string(key)}] = std::string(value);
  }
  void WriteProfileInt(std::string_view section, std::string_view key, int32_t value) override {
    ints_[{std::string(section), std::string(key)}] = value;
  }

  bool HasText(std::string_view section, std::string_view key) const {
    return texts_.count({std::string(section), std::string(key)}) != 0;
  }
  bool HasInt(std::string_view section, std::string_view key) const {
    return ints_.count({std::string(section), std::string(key)}) != 0;
  }

 private:
  using Key = std::pair<std::string, std::string>;
  std::map<Key, std::string> texts_;
  std::map<Key, int32_t> ints_;
};

}  // namespace kw
