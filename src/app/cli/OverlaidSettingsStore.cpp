#include "app/cli/OverlaidSettingsStore.h"

namespace kw::cli {

std::string OverlaidSettingsStore::GetProfileString(std::string_view section, std::string_view key,
                                                    std::string_view defaultValue) const {
  auto it = texts_.find({std::string(section), std::string(key)});
  if (it != texts_.end()) return it->second;
  return base_->GetProfileString(section, key, defaultValue);
}

int32_t OverlaidSettingsStore::GetProfileInt(std::string_view section, std::string_view key,
                                             int32_t defaultValue) const {
  auto it = numbers_.find({std::string(section), std::string(key)});
  if (it != numbers_.end()) return it->second;
  return base_->GetProfileInt(section, key, defaultValue);
}

void OverlaidSettingsStore::WriteProfileString(std::string_view section, std::string_view key,
                                               std::string_view value) {
  texts_[{std::string(section), std::string(key)}] = std::string(value);
}

void OverlaidSettingsStore::WriteProfileInt(std::string_view section, std::string_view key,
                                            int32_t value) {
  numbers_[{std::string(section), std::string(key)}] = value;
}

}  // namespace kw::cli
