// CSkinDialog: modal dialog editing one skin (its list is the tab page SkinListPage).
// "Skin Dialog": one skin (texture) name, required. A file dropped on the field fills it.
#pragma once

#include <string>

#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class CSkinDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  CSkinDialog(Prompts& prompts, const std::string& skin, QWidget* parent = nullptr);
  const std::string& item() const { return skin_; }

  void HandleDrop(const QStringList& files, const QPoint& pointInDialog);

 protected:
  std::optional<ItemProblem> TakeFields() override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::string skin_;
  QLineEdit* edit_;
};

}  // namespace kw
