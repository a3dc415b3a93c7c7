// The multi-line check box of the environment map window.
#include "materials/ui/WrappingCheckBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMouseEvent>

namespace kw {

// Pairs a captionless check box with a separate word-wrapped label, and passes a left-button
// release on the label on to the box.
ClickThroughLabel::ClickThroughLabel(const QString& text, QCheckBox* box, QWidget* parent)
    : QLabel(text, parent), box_(box) {
  setWordWrap(true);
  setBuddy(box);
}

void ClickThroughLabel::mouseReleaseEvent(QMouseEvent* event) {
  // click() acts like a user's press and emits clicked as well as toggled, which setChecked()
  // would not; a disabled box stays as it is.
  if (event->button() == Qt::LeftButton && box_ && box_->isEnabled()) box_->click();
  QLabel::mouseReleaseEvent(event);
}

QCheckBox* AddWrappingCheckBox(QWidget* parent, QBoxLayout* into, const QString& name,
                               const QString& caption) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  // The box has no text of its own, so assistive tools get the caption from here.
  box->setAccessibleName(caption);
  auto* label = new ClickThroughLabel(caption, box, parent);
  label->setObjectName(name + "Label");
  auto* row = new QHBoxLayout;
  row->addWidget(box, 0, Qt::AlignTop);
  row->addWidget(label, 1);
  into->addLayout(row);
  return box;
}

}  // namespace kw
