// The picture of the environment map window: a shiny sphere reflecting a sky and a floor, drawn
// here rather than loaded, so the window needs no picture file.
#pragma once

#include <QWidget>

namespace kw {

class EnvmapPicture : public QWidget {
  Q_OBJECT
 public:
  explicit EnvmapPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override { return QSize(112, 112); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kw
