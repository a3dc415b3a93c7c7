// PageScrollArea: the frame of a tab page in the main window. It asks for the room its page asks
// for, so the window opens with every page whole where the screen allows, and lets the page
// scroll when the window is made smaller than that.
#pragma once

#include <QScrollArea>

namespace kw {

class PageScrollArea : public QScrollArea {
 public:
  explicit PageScrollArea(QWidget* page, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

}  // namespace kw
