// The studiomdl status window.
#include "modelcompile/ui/compilepage/CStudioMDLStatusDialog.h"

#include <QProgressBar>
#include <QPushButton>

#include "uikit/JobLogView.h"
#include "uikit/PageWidgets.h"

namespace kw {

CStudioMDLStatusDialog::CStudioMDLStatusDialog(QWidget* parent)
    : JobStatusWindow("StudioMDL Status", parent) {
  setObjectName("CStudioMDLStatusDialog");
  LogView()->setObjectName("statusEdit");
}

}  // namespace kw
