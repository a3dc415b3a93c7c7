// Control ids, image buttons, drop hit-testing and list helpers shared by the pages.
#include "qccompile/ui/PageWidgets.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

#include "uikit/ImageButton.h"

namespace kw {

// Helpers without state of their own: ids live as dynamic properties on the widgets, and the rest
// convert or measure what they are given.
void SetControlId(QWidget* widget, int id) {
  widget->setProperty("controlId", id);
}

int ControlIdOf(const QWidget* widget) {
  // A widget that was never given an id yields 0, since an unset property converts to that.
  return widget->property("controlId").toInt();
}

QAbstractButton* MakeImageButton(const QString& caption, int id, const QString& objectName,
                                 QWidget* parent) {
  auto* button = new ImageButton(caption, parent);
  button->setObjectName(objectName);
  SetControlId(button, id);
  return button;
}

bool DropHits(const QWidget* control, const QWidget* page, const QPoint& pointInPage) {
  // mapTo needs page to be an ancestor of control.
  QPoint topLeft = control->mapTo(page, QPoint(0, 0));
  int x = pointInPage.x(), y = pointInPage.y();
  // Both edges count: a control at x = 10 with width 100 accepts 10 to 110.
  return x >= topLeft.x() && x <= topLeft.x() + control->width() && y >= topLeft.y() &&
         y <= topLeft.y() + control->height();
}

QStringList DroppedFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime) return files;
  // Web addresses and other non-local URLs are skipped.
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

std::string DefaultMessageTitle() {
  return S(QCoreApplication::applicationName());
}

void FitColumns(QTreeWidget* list) {
  for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
}

QString DisplayLogText(std::string_view text) {
  QString shown = Q(text);
  // Pairs go first; otherwise each "\r\n" would become two line breaks.
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  return shown;
}

}  // namespace kw
