// The settings table of the tests, made from the one list of settings in SettingsKeys.h.
#include "support/qt/SettingsTable.h"

#include <QDir>
#include <QStandardPaths>

namespace kw {

std::string DocumentsFolder() {
  return QDir::toNativeSeparators(
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .toStdString();
}

const std::vector<SettingDefinition>& SettingsTable() {
  static const std::vector<SettingDefinition> table = [] {
    std::vector<SettingDefinition> rows;
    for (const settings::SettingRow& row : settings::kAll) {
      SettingDefinition d{row.section, row.key, row.type, std::string(row.defaultText),
                          row.defaultInt};
      if (row.section == settings::kOutputDirectory.section &&
          row.key == settings::kOutputDirectory.key)
        d.defaultText = DocumentsFolder();
      rows.push_back(std::move(d));
    }
    return rows;
  }();
  return table;
}

}  // namespace kw
