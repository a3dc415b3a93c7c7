#pragma once

#include "uikit/PageContext.h"
#include "uikit/TabPage.h"

namespace kw {

class CDecompilerDialog : public TabPage {
  Q_OBJECT
 public:
  CDecompilerDialog(PageContext& context, QWidget* parent = nullptr);

 private:
  PageContext& context_;
};

}  // namespace kw
