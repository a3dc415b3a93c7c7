#include "decompiler/ui/CDecompilerDialog.h"

namespace kw {

CDecompilerDialog::CDecompilerDialog(PageContext& context, QWidget* parent) : TabPage(parent), context_(context) {
  setObjectName("CDecompilerDialog");
}

}  // namespace kw
