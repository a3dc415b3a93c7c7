// The complete table of the program's settings: every section and key with its type and default.
// Pages read and write their own keys; this table is what a fresh profile means, in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

enum class SettingType { Text, Integer };

struct SettingDefinition {
  std::string_view section;
  std::string_view key;
  SettingType type;
  std::string defaultText;  // for Text
  int32_t defaultInt = 0;   // for Integer
};

// In the order of the sections Kilnworks, then Hollowcast. The "OutputDirectory" default is the
// person's documents folder, asked of the system when the table is built.
const std::vector<SettingDefinition>& SettingsTable();

// The person's documents folder (the decompile page's first output directory).
std::string DocumentsFolder();

}  // namespace kw
