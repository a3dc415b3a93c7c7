// CAboutDialog: modal dialog, the About box.
// The About box: our picture, the version, a line about the program, OK, and two
// link lines (the maker's tools page and mail address) handed to the shell when clicked.
#pragma once

#include <QDialog>

namespace kw {

class Prompts;
class Shell;

class CAboutDialog : public QDialog {
  Q_OBJECT
 public:
  // A link the desktop cannot open is reported through prompts.
  CAboutDialog(Shell& shell, Prompts& prompts, QWidget* parent = nullptr);

 private:
  Shell& shell_;
  Prompts& prompts_;
};

}  // namespace kw
