// CAnimationDialog: modal dialog editing one sequence, with two tab pages inside.
// "Sequence/Animation Options": edits one sequence, with its commands and events on two tab
// pages. Only an OK that passes the name and SMD checks changes the record; a refused OK
// keeps the dialog open and Cancel leaves the record as it was.
#pragma once

#include "modelcompile/ModelProject.h"
#include "modelcompile/ui/itemkit/ItemDialogBase.h"

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace kw {

class EventListPage;
class SequenceCommandListPage;
class FileDialogs;

class CAnimationDialog : public ItemDialogBase {
  Q_OBJECT
 public:
  CAnimationDialog(Prompts& prompts, FileDialogs& fileDialogs, SequenceItem& sequence,
                   QWidget* parent = nullptr);

 protected:
  std::optional<ItemProblem> TakeFields() override;

 private:
  void BuildFields(const SequenceFields& fields);
  void Browse();

  FileDialogs& fileDialogs_;
  SequenceItem& sequence_;
  QLineEdit* name_;
  QLineEdit* fps_;
  QCheckBox* loop_;
  QLineEdit* smd_;
  QComboBox* activity_;
  QLineEdit* strength_;
  QComboBox* rotate_;
  QLineEdit* amount_;
  QTabWidget* tabs_;
  SequenceCommandListPage* commandsPage_;
  EventListPage* eventsPage_;
};

}  // namespace kw
