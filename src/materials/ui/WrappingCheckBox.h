// A check box whose long caption wraps over several lines: a QCheckBox without text beside a
// word-wrapped label; clicking the label clicks the box, as clicking a caption does.
#pragma once

#include <QLabel>
#include <QString>

class QBoxLayout;
class QCheckBox;

namespace kw {

class ClickThroughLabel : public QLabel {
  Q_OBJECT
 public:
  ClickThroughLabel(const QString& text, QCheckBox* box, QWidget* parent);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QCheckBox* box_;
};

// Adds the box (object name `name`, accessible name = the caption) and its label to the layout.
QCheckBox* AddWrappingCheckBox(QWidget* parent, QBoxLayout* into, const QString& name,
                               const QString& caption);

}  // namespace kw
