// ItemDialogBase: base class of the modal item dialogs (one record each).
// The frame of every small item dialog: a body laid out by the dialog, OK and Cancel. OK asks
// the dialog to take its fields; a refusal is shown as a message and the dialog stays open.
#pragma once

#include <QDialog>
#include <optional>

#include "modelcompile/ui/itemkit/ItemRules.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kw {

class Prompts;

class ItemDialogBase : public QDialog {
  Q_OBJECT
 public:
  ItemDialogBase(Prompts& prompts, const QString& title, const QString& objectName,
                 QWidget* parent);

 protected:
  // Copies the fields into the dialog's record; a problem keeps the dialog open.
  virtual std::optional<ItemProblem> TakeFields() = 0;

  // Where the dialog puts its controls (above the OK and Cancel buttons).
  QVBoxLayout* body() const { return body_; }
  // A labelled line edit added to the body.
  QLineEdit* AddField(const QString& label, const QString& objectName, const QString& text);
  Prompts& prompts() { return prompts_; }

 private:
  void OnOk();

  Prompts& prompts_;
  QVBoxLayout* body_;
};

}  // namespace kw
