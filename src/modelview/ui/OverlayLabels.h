// OverlayLabels: the names of bones and attachments, painted on a see-through layer over the
// 3-D view at the points its camera projects them to (a widget of its own, so the text is drawn
// by the ordinary painter whatever the view's OpenGL context offers).
#pragma once

#include <QWidget>
#include <functional>

#include "modelview/OrbitCamera.h"
#include "modelview/Overlays.h"

namespace kw {

class OverlayLabels : public QWidget {
 public:
  OverlayLabels(QWidget* view, std::function<const OrbitCamera&()> camera,
                std::function<const std::vector<OverlayLabel>&()> labels);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const OrbitCamera&()> camera_;
  std::function<const std::vector<OverlayLabel>&()> labels_;
};

}  // namespace kw
