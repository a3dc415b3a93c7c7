// ElidedLabel: a one-line label for a path that may be long. It never asks for more width than a
// short text needs; what does not fit is left out in the middle ("/games/.../mod"), the whole text
// stays its text() and its tool tip.
#pragma once

#include <QLabel>

namespace kw {

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  // The text as it is drawn at the current width.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kw
