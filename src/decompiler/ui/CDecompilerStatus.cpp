/*
 * Passes a fixed title to JobStatusWindow, then gives the window and its log view object names
 * that Qt lookups can use.
 */
#include "decompiler/ui/CDecompilerStatus.h"

#include "uikit/JobLogView.h"

namespace kw {

CDecompilerStatus::CDecompilerStatus(QWidget* parent)
    : JobStatusWindow("Decompiler Dialog", parent) {
  setObjectName("CDecompilerStatus");
  LogView()->setObjectName("logEdit");
}

}  // namespace kw
