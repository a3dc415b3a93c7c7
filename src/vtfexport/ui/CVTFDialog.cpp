#include "vtfexport/ui/CVTFDialog.h"

namespace kw {

CVTFDialog::CVTFDialog(PageContext& context, QWidget* parent) : TabPage(parent), context_(context) {
  setObjectName("CVTFDialog");
}

}  // namespace kw
