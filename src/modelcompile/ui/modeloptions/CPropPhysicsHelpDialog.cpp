// "Prop_Physics types help".
#include "modelcompile/ui/modeloptions/CPropPhysicsHelpDialog.h"

namespace kw {

CPropPhysicsHelpDialog::CPropPhysicsHelpDialog(QWidget* parent)
    : HelpDialog("Prop_Physics types help", "CPropPhysicsHelpDialog", parent) {
  AddTextField(
      "The prop_physics type defines the physics characteristics\r\nof the model including "
      "health. This consists of a material type and\r\nsize, e.g \"metal.small\", "
      "\"glass.medium\". etc. These types are defined\r\nin scripts\\propdata.txt");
}

}  // namespace kw
