// Small pieces every model and QC page uses: control ids on widgets, image buttons, the drop
// hit-test, text conversion and fitting the columns of a report list.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

class QAbstractButton;
class QMimeData;
class QTreeWidget;
class QWidget;

namespace kw {

// The numeric id of a control, kept as the widget's "controlId" property.
void SetControlId(QWidget* widget, int id);
int ControlIdOf(const QWidget* widget);

// An image button showing our picture named caption + "U" (up, focused, disabled) and caption +
// "D" (pressed), sized to it. caption is the picture's resource name ("IDB_OPEN").
QAbstractButton* MakeImageButton(const QString& caption, int id, const QString& objectName,
                                 QWidget* parent);

// True when pointInPage (in page's coordinates) lies inside control's rectangle, edges included.
// The enabled state does not matter.
bool DropHits(const QWidget* control, const QWidget* page, const QPoint& pointInPage);

// The local file paths of a drop, in order.
QStringList DroppedFiles(const QMimeData* mime);

// Text of the system (8-bit, UTF-8 here) to and from Qt.
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string S(const QString& text) {
  return text.toStdString();
}

// The title of a message box that names none: the application's name.
std::string DefaultMessageTitle();

// Every column sized to fit its header and its contents.
void FitColumns(QTreeWidget* list);

// What a log text with "\r\n" line ends looks like in a Qt text box.
QString DisplayLogText(std::string_view text);

}  // namespace kw
