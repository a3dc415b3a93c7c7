// GibListPage: tab page of the model options listing gibs.
// The "Gibs" tab: the gib list, shown by model name. Changes reach the list at once, whatever
// the options dialog's OK or Cancel.
#pragma once

#include "modelcompile/ui/itemkit/RecordListPage.h"

namespace kw {

class GibListPage : public RecordListPage<GibItem> {
 public:
  GibListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent = nullptr);

 protected:
  bool RunItemDialog(GibItem& item) override;
  QStringList RowTextsOf(const GibItem& item) const override;
};

}  // namespace kw
