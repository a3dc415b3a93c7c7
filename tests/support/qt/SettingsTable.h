// The complete table of the program's settings as a fresh profile holds them, for the tests of the
// settings store: every row of settings::kAll (common/SettingsKeys.h, where each setting is
// declared once), with the one default that is known only at run time, the decompile page's
// output folder, filled in. Qt Core (the documents folder): the tests that use it compile it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/SettingsKeys.h"

namespace kw {

using settings::SettingType;

struct SettingDefinition {
  std::string_view section;
  std::string_view key;
  SettingType type;
  std::string defaultText;  // for Text
  int32_t defaultInt = 0;   // for Integer
};

// In the order of the sections Kilnworks, then Hollowcast.
const std::vector<SettingDefinition>& SettingsTable();

// The person's documents folder (the decompile page's first output directory).
std::string DocumentsFolder();

}  // namespace kw
