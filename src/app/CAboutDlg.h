// CAboutDlg: modal dialog, the About box.
// The About box: our picture, the version, a line about the program, OK, and two
// link lines (the maker's tools page and mail address) handed to the shell when clicked.
#pragma once

#include <QDialog>

namespace kw {

class Shell;

class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  CAboutDlg(Shell& shell, QWidget* parent = nullptr);

 private:
  Shell& shell_;
};

}  // namespace kw
