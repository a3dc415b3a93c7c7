#include "materials/ui/CMatDialog.h"

namespace kw {

CMatDialog::CMatDialog(PageContext& context, QWidget* parent) : TabPage(parent), context_(context) {
  setObjectName("CMatDialog");
}

}  // namespace kw
