// SequenceCommandListPage: tab page of the sequence dialog listing its command lines.
// The "Sequence Commands" page of the sequence dialog: the sequence's extra command lines as
// rows. The rows reach the record only when the sequence dialog's OK succeeds.
#pragma once

#include <string>
#include <vector>

#include "modelcompile/ui/itemkit/ItemListPage.h"

namespace kw {

class SequenceCommandListPage : public ItemListPage {
  Q_OBJECT
 public:
  SequenceCommandListPage(Prompts& prompts, const std::vector<std::string>& commands,
                          QWidget* parent = nullptr);
  std::vector<std::string> Commands() const;

 protected:
  void AddItem() override;
  void EditRow(QTreeWidgetItem* row) override;
  void RemoveRow(QTreeWidgetItem* row) override;
};

}  // namespace kw
