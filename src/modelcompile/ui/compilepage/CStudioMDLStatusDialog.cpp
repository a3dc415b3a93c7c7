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
  SetControlId(LogView(), kLogEdit);
  SetControlId(ProgressBar(), kProgressBar);
  SetControlId(OkButton(), 1);
}

}  // namespace kw
