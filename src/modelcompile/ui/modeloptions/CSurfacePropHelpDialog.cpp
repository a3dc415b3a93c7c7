// "Surface Prop Help".
#include "modelcompile/ui/modeloptions/CSurfacePropHelpDialog.h"

namespace kw {

CSurfacePropHelpDialog::CSurfacePropHelpDialog(QWidget* parent)
    : HelpDialog("Surface Prop Help", "CSurfacePropHelpDialog", parent) {
  AddTextField(
      "Set this to the material type of the model\r\nStandard materials are wood, metal, "
      "concrete\r\nMaterial types are defined in surfaceprops.txt\r\n");
}

}  // namespace kw
