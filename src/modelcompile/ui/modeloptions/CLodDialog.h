// CLodDialog: modal dialog editing one level of detail (its list: LodListPage).
// "Lod Dialog": one level of detail, its SMD file and activation distance (both required). A file
// dropped on the SMD field fills it.
#pragma once

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/itemkit/ItemDialogBase.h"

namespace kw {

class FileDialogs;

class CLodDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  CLodDialog(Prompts& prompts, FileDialogs& fileDialogs, const LodItem& item,
             QWidget* parent = nullptr);
  const LodItem& item() const { return item_; }

  // A drop at pointInDialog: the first file goes into the SMD field when the point is on it.
  void HandleDrop(const QStringList& files, const QPoint& pointInDialog);

 protected:
  std::optional<ItemProblem> TakeFields() override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Browse();

  FileDialogs& fileDialogs_;
  LodItem item_;
  QLineEdit* smd_;
  QLineEdit* distance_;
};

}  // namespace kw
