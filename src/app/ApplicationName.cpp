// The application's name from the executable's path.
#include "app/ApplicationName.h"

#include <QFileInfo>

namespace kw {

QString ApplicationNameFromPath(const QString& programPath) {
  QString name = QFileInfo(programPath).completeBaseName();
  return name.isEmpty() ? QStringLiteral("kilnworks") : name;
}

}  // namespace kw
