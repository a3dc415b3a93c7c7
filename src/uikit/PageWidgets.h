// Small pieces every page uses: image buttons, the one drop hit-test rule,
// text conversion and fitting the columns of a report list.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

class QAbstractButton;
class QMimeData;
class QTreeWidget;
class QWidget;

namespace kw {

// An image button showing our picture named caption + "U" (up, focused, disabled) and caption +
// "D" (pressed), sized to it. caption is the picture's resource name ("IDB_OPEN").
QAbstractButton* MakeImageButton(const QString& caption, const QString& objectName,
                                 QWidget* parent);

// The drop rule of every page: a point hits a target's rectangle when it lies inside it or on any
// of its edges, the far ones included (x from left to left + width, y from top to top + height),
// so a drop one pixel past a field's last column still lands in it.
bool DropHitsRect(const QRect& target, const QPoint& point);

// The rule on a control of a page: pointInPage (in page's coordinates) against the control's
// rectangle there. The enabled state does not matter. page must be an ancestor of control.
bool DropHits(const QWidget* control, const QWidget* page, const QPoint& pointInPage);

// The rule on a control of a window of its own, the point taken on the screen.
bool DropHitsOnScreen(const QWidget* control, const QPoint& globalPoint);

// The local file paths of a drop, in order.
QStringList DroppedFiles(const QMimeData* mime);

// Our 8-bit text (UTF-8) to and from Qt.
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string S(const QString& text) {
  return text.toStdString();
}

// The title of a message box that names none: the program's name, "Kilnworks".
std::string DefaultMessageTitle();

// Every column sized to fit its header and its contents.
void FitColumns(QTreeWidget* list);

// What a log text with "\r\n" line ends looks like in a Qt text box.
QString DisplayLogText(std::string_view text);

}  // namespace kw
