// CStudioMDLStatusDialog: modeless window of the Compile Model page.
// "StudioMDL Status": the modeless window showing a model compile's command line and the tool's
// output, live while studiomdl runs, and the verdict last. The page keeps it between compiles.
#pragma once

#include "uikit/JobStatusWindow.h"

namespace kw {

class CStudioMDLStatusDialog : public JobStatusWindow {
  Q_OBJECT
 public:
  explicit CStudioMDLStatusDialog(QWidget* parent = nullptr);
};

}  // namespace kw
