// Conversion of "description|patterns|..." filters into Qt's name filters.
#include "materials/ui/FileFilter.h"

namespace kw {

QStringList QtNameFilters(const QString& pairedFilter) {
  QStringList parts = pairedFilter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    if (description.endsWith(')')) {
      qsizetype open = description.lastIndexOf('(');
      if (open >= 0) description = description.left(open).trimmed();
    }
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters.append(QStringLiteral("%1 (%2)").arg(description, patterns.trimmed()));
  }
  return filters;
}

}  // namespace kw
