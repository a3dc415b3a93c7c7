#pragma once

#include "uikit/PageContext.h"
#include "uikit/TabPage.h"

namespace kw {

class CVTFDialog : public TabPage {
  Q_OBJECT
 public:
  CVTFDialog(PageContext& context, QWidget* parent = nullptr);

 private:
  PageContext& context_;
};

}  // namespace kw
