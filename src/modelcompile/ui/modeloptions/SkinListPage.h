// SkinListPage: tab page of the model options listing skins (one skin: CSkinDialog).
// The "Skins" tab: the skin (texture name) list. Changes reach the list at once, whatever
// the options dialog's OK or Cancel.
#pragma once

#include "modelcompile/ui/itemkit/RecordListPage.h"

namespace kw {

class SkinListPage : public RecordListPage<std::string> {
 public:
  SkinListPage(Prompts& prompts, ModelItemLists& lists, QWidget* parent = nullptr);

 protected:
  bool RunItemDialog(std::string& item) override;
  QStringList RowTextsOf(const std::string& item) const override;
};

}  // namespace kw
