// QFileDialog behind the FileDialogs interface, and the conversion of our filter texts.
#include "qccompile/ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace kw {
namespace {

// Runs one modal dialog for both opening and saving; the accept mode picks the differences. The
// request's filter is converted to Qt's form first, and the answer is an absolute path or nothing.
std::optional<QString> RunDialog(QWidget* parent, const FileDialogRequest& request,
                                 QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title);
  dialog.setAcceptMode(mode);
  dialog.setNameFilter(QtFilterFromWindowsFilter(request.filter));
  if (mode == QFileDialog::AcceptOpen)
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  else
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // an existing file is simply replaced
  if (!request.proposed.isEmpty()) {
    QFileInfo proposed(request.proposed);
    // A bare "a.qc" leaves the dialog's starting folder alone, while "models/a.qc" opens "models"
    // under the current directory with "a.qc" selected.
    if (proposed.isAbsolute() || request.proposed.contains('/'))
      dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
}

}  // namespace

std::optional<QString> QtFileDialogs::OpenFile(QWidget* parent, const FileDialogRequest& request) {
  return RunDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogs::SaveFile(QWidget* parent, const FileDialogRequest& request) {
  return RunDialog(parent, request, QFileDialog::AcceptSave);
}

FileDialogs& DefaultFileDialogs() {
  // Built on the first call and kept until exit, so pages may hold its address.
  static QtFileDialogs dialogs;
  return dialogs;
}

QString QtFilterFromWindowsFilter(const QString& windowsFilter) {
  QStringList parts = windowsFilter.split('|');
  QStringList entries;
  // Takes name and pattern pairs. "All Files (*.qc)|*.qc|" splits into three parts, the last
  // empty; i = 0 is a pair, and i = 2 fails the test.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString& name = parts[i];
    if (name.isEmpty()) continue;
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    QString qtPatterns = patterns.join(' ');
    // "All Files (*.qc)" already ends with "(*.qc)" and is used unchanged, which avoids showing
    // the pattern twice.
    if (name.endsWith("(" + qtPatterns + ")"))
      entries << name;
    else
      entries << name + " (" + qtPatterns + ")";
  }
  return entries.join(";;");
}

QString ProposedName(const QString& fieldText) {
  return fieldText.left(1023);
}

}  // namespace kw
