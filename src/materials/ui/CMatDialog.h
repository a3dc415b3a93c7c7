#pragma once

#include "uikit/PageContext.h"
#include "uikit/TabPage.h"

namespace kw {

class CMatDialog : public TabPage {
  Q_OBJECT
 public:
  CMatDialog(PageContext& context, QWidget* parent = nullptr);

 private:
  PageContext& context_;
};

}  // namespace kw
