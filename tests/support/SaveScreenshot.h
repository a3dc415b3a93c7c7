// The picture of a widget into a folder, for the screenshot programs of the docs: the path it was
// saved to on stdout, or why not on stderr.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdio>

namespace kw::test {

inline void SaveScreenshot(QWidget* widget, const QDir& dir, const QString& name) {
  QString path = dir.filePath(name);
  if (widget->grab().save(path))
    std::printf("%s\n", qPrintable(path));
  else
    std::fprintf(stderr, "could not save %s\n", qPrintable(path));
}

}  // namespace kw::test
