// CDecompilerStatus: modeless window of the decompile page.
// The modeless "Decompiler Dialog" window that shows a decompile job's log as
// it grows and keeps the final text, with the verdict, until the next job starts.
#pragma once

#include "uikit/JobStatusWindow.h"

namespace kw {

class CDecompilerStatus : public JobStatusWindow {
  Q_OBJECT
 public:
  explicit CDecompilerStatus(QWidget* parent = nullptr);
};

}  // namespace kw
