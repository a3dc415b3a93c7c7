// Conversion of "description|patterns|..." filters into Qt's name filters.
#include "materials/ui/FileFilter.h"

namespace kw {

QStringList QtNameFilters(const QString& pairedFilter) {
  QStringList parts = pairedFilter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
    // Qt reads the patterns from the last parenthesised list: the description stays as the
    // system writes it ("(*.tga,*lst)" included) and the real patterns follow, unless the
    // description already ends with exactly them.
    QString qtPatterns = QStringLiteral("(%1)").arg(patterns);
    filters.append(description.endsWith(qtPatterns) ? description : description + ' ' + qtPatterns);
  }
  return filters;
}

}  // namespace kw
