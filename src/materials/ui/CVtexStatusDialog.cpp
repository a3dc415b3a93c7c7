// The vtex log window.
#include "materials/ui/CVtexStatusDialog.h"

#include <QProgressBar>

#include "uikit/JobLogView.h"

namespace kw {

CVtexStatusDialog::CVtexStatusDialog(QWidget* owner) : JobStatusWindow("VTEX Log Dialog", owner) {
  setObjectName("CVtexStatusDialog");
  LogView()->setObjectName("vtexLogEdit");
  ProgressBar()->setObjectName("vtexProgressBar");
}

}  // namespace kw
