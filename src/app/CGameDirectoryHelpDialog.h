// CGameDirectoryHelpDialog: modal help dialog of the game configuration.
// A few words on what the game directory is, with an OK button.
#pragma once

#include <QDialog>

namespace kw {

class CGameDirectoryHelpDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CGameDirectoryHelpDialog(QWidget* parent = nullptr);
};

}  // namespace kw
