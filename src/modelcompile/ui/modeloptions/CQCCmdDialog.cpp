// The extra QC command item dialog: the whole command is shown.
#include "modelcompile/ui/modeloptions/CQCCmdDialog.h"

namespace kw {

CQCCmdDialog::CQCCmdDialog(Prompts& prompts, const std::string& command, QWidget* parent)
    : CommandItemDialog(prompts, "Edit QC Command", "CQCCmdDialog", command, -1, parent) {}

}  // namespace kw
