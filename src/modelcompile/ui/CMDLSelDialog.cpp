#include "modelcompile/ui/CMDLSelDialog.h"

namespace kw {

CMDLSelDialog::CMDLSelDialog(PageContext& context, QWidget* parent)
    : TabPage(parent), context_(context) {
  setObjectName("CMDLSelDialog");
}

}  // namespace kw
