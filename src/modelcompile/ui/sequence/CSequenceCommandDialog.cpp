// The sequence command item dialog: the field holds the first 1023 characters of the command.
// An empty text is accepted here; the commands page adds or changes nothing for it.
#include "modelcompile/ui/sequence/CSequenceCommandDialog.h"

namespace kw {

CSequenceCommandDialog::CSequenceCommandDialog(Prompts& prompts, const std::string& command,
                                               QWidget* parent)
    : CommandItemDialog(prompts, "Edit Animation Command", "CSequenceCommandDialog", command, 1023,
                        parent) {}

}  // namespace kw
