// CVtexStatusDialog: modeless window of the material page.
// The "VTEX Log Dialog" window of the material compile: each row's log in
// turn with its verdict, while vtex runs and after. Created on first use by the page and kept for
// later runs.
#pragma once

#include "uikit/JobStatusWindow.h"

namespace kw {

class CVtexStatusDialog : public JobStatusWindow {
  Q_OBJECT
 public:
  explicit CVtexStatusDialog(QWidget* owner);
};

}  // namespace kw
