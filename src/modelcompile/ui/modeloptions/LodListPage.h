// LodListPage: tab page of the model options listing levels of detail.
// The "LOD's" tab: the level of detail list. Changes reach the list at once, whatever
// the options dialog's OK or Cancel.
#pragma once

#include "modelcompile/ui/itemkit/RecordListPage.h"

namespace kw {

class FileDialogs;

class LodListPage : public RecordListPage<LodItem> {
 public:
  LodListPage(Prompts& prompts, FileDialogs& fileDialogs, ModelItemLists& lists,
              QWidget* parent = nullptr);

 protected:
  bool RunItemDialog(LodItem& item) override;
  QStringList RowTextsOf(const LodItem& item) const override;

 private:
  FileDialogs& fileDialogs_;
};

}  // namespace kw
