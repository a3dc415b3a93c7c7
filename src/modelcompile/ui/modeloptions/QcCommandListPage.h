// QcCommandListPage: tab page of the model options listing extra QC commands.
// The "Additional Commands" tab: extra QC command lines. Changes reach the list at once, whatever
// the options dialog's OK or Cancel.
#pragma once

#include "modelcompile/ui/itemkit/RecordListPage.h"

namespace kw {

class QcCommandListPage : public RecordListPage<std::string> {
 public:
  QcCommandListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent = nullptr);

 protected:
  bool RunItemDialog(std::string& item) override;
  QStringList RowTextsOf(const std::string& item) const override;
};

}  // namespace kw
