#pragma once

#include "uikit/PageContext.h"
#include "uikit/TabPage.h"

namespace kw {

class CMDLSelDialog : public TabPage {
  Q_OBJECT
 public:
  CMDLSelDialog(PageContext& context, QWidget* parent = nullptr);

 private:
  PageContext& context_;
};

}  // namespace kw
