// The extra QC command item dialog: the whole command is shown.
#include "modelcompile/ui/modeloptions/CQcCommandDialog.h"

namespace kw {

CQcCommandDialog::CQcCommandDialog(Prompts& prompts, const std::string& command, QWidget* parent)
    : CommandItemDialog(prompts, "Edit QC Command", "CQcCommandDialog", command, -1, parent) {}

}  // namespace kw
