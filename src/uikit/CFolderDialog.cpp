// CFolderDialog on QFileDialog in directory mode, with its accept button labelled "Select".
#include "uikit/CFolderDialog.h"

#include <QDir>
#include <QFileDialog>

namespace kw {

CFolderDialog::CFolderDialog(std::string initialFolder, std::string& result, QWidget* parent)
    : initialFolder_(std::move(initialFolder)), result_(result), parent_(parent) {}

bool CFolderDialog::Exec() {
  QFileDialog dialog(parent_);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
  if (!title_.empty()) dialog.setWindowTitle(QString::fromStdString(title_));
  if (!initialFolder_.empty()) dialog.setDirectory(QString::fromStdString(initialFolder_));
  if (dialog.exec() != QDialog::Accepted) return false;
  // The folder chosen, or when none is selected, the one being shown.
  QStringList chosen = dialog.selectedFiles();
  QString folder = chosen.isEmpty() ? dialog.directory().absolutePath() : chosen.front();
  result_ = QDir::toNativeSeparators(folder).toStdString();
  return true;
}

FolderPicker PlatformFolderPicker(QWidget* parent) {
  return [parent](const std::string& initialFolder, const std::string& title, std::string& result) {
    CFolderDialog dialog(initialFolder, result, parent);
    dialog.SetTitle(title);
    return dialog.Exec();
  };
}

}  // namespace kw
