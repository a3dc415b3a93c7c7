// Image buttons, drop hit-testing and list helpers shared by the pages.
#include "uikit/PageWidgets.h"

#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

#include "uikit/ImageButton.h"

namespace kw {

QAbstractButton* MakeImageButton(const QString& caption, const QString& objectName,
                                 QWidget* parent) {
  auto* button = new ImageButton(caption, parent);
  button->setObjectName(objectName);
  return button;
}

bool DropHitsRect(const QRect& target, const QPoint& point) {
  // QRect::right() is left + width - 1, so the far edges are computed from the size.
  int x = point.x(), y = point.y();
  return x >= target.x() && x <= target.x() + target.width() && y >= target.y() &&
         y <= target.y() + target.height();
}

bool DropHits(const QWidget* control, const QWidget* page, const QPoint& pointInPage) {
  return DropHitsRect(QRect(control->mapTo(page, QPoint(0, 0)), control->size()), pointInPage);
}

bool DropHitsOnScreen(const QWidget* control, const QPoint& globalPoint) {
  return DropHitsRect(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()), globalPoint);
}

QStringList DroppedFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime) return files;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

std::string DefaultMessageTitle() {
  // The program's name as people write it; the executable's lower-case name is for files.
  return "Kilnworks";
}

void FitColumns(QTreeWidget* list) {
  for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
}

QString DisplayLogText(std::string_view text) {
  QString shown = Q(text);
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  return shown;
}

}  // namespace kw
