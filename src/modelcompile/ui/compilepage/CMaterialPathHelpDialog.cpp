// "Material Path Help".
#include "modelcompile/ui/compilepage/CMaterialPathHelpDialog.h"

namespace kw {

CMaterialPathHelpDialog::CMaterialPathHelpDialog(QWidget* parent)
    : HelpDialog("Material Path Help", "CMaterialPathHelpDialog", parent) {
  AddStaticText(
      "This tells the model where to look for materials. Change in Material Compile Tab, Path "
      "is relative to <gamedir>\\materials\\models). ",
      "whereText");
  AddStaticText(
      "This MUST be the same as when you compiled the materials. Otherwise the model will look "
      "for materials in the wrong place and you will get the fabulous checkerboard pattern "
      "instead",
      "mustMatchText");
}

}  // namespace kw
