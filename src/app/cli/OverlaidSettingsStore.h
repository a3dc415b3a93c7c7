// The settings of a command-line run: reads go through to the person's settings, except for the
// values laid over them (the command line's options) and those the run writes (the project
// fields, "QC File", ...), which stay in this run: a command line run never changes what the
// window opens with.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/SettingsStore.h"

namespace kw::cli {

class OverlaidSettingsStore : public SettingsStore {
 public:
  explicit OverlaidSettingsStore(std::unique_ptr<SettingsStore> base) : base_(std::move(base)) {}

  std::string GetProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue = {}) const override;
  int32_t GetProfileInt(std::string_view section, std::string_view key,
                        int32_t defaultValue) const override;
  void WriteProfileString(std::string_view section, std::string_view key,
                          std::string_view value) override;
  void WriteProfileInt(std::string_view section, std::string_view key, int32_t value) override;
  void BeginSave() override { base_->BeginSave(); }
  void EndSave() override { base_->EndSave(); }

 private:
  std::unique_ptr<SettingsStore> base_;
  std::map<std::pair<std::string, std::string>, std::string> texts_;
  std::map<std::pair<std::string, std::string>, int32_t> numbers_;
};

}  // namespace kw::cli
