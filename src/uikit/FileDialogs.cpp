// QFileDialog behind the FileDialogs interface, and the conversion of our filter texts.
#include "uikit/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kw {
namespace {

std::optional<QStringList> RunDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode, bool several = false) {
  QFileDialog dialog(parent, request.title);
  dialog.setAcceptMode(mode);
  dialog.setNameFilters(QtNameFilters(request.filter));
  if (several) {
    dialog.setFileMode(QFileDialog::ExistingFiles);
  } else if (mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (!request.proposed.isEmpty()) {
    QFileInfo proposed(request.proposed);
    if (proposed.isAbsolute() || request.proposed.contains('/'))
      dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
  } else if (!request.startFolder.isEmpty()) {
    dialog.setDirectory(request.startFolder);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  QStringList chosen;
  for (const QString& file : dialog.selectedFiles()) chosen << QFileInfo(file).absoluteFilePath();
  return chosen;
}

std::optional<QString> First(const std::optional<QStringList>& files) {
  if (!files) return std::nullopt;
  return files->front();
}

}  // namespace

std::optional<QString> QtFileDialogs::OpenFile(QWidget* parent, const FileDialogRequest& request) {
  return First(RunDialog(parent, request, QFileDialog::AcceptOpen));
}

std::optional<QStringList> QtFileDialogs::OpenFiles(QWidget* parent,
                                                    const FileDialogRequest& request) {
  return RunDialog(parent, request, QFileDialog::AcceptOpen, true);
}

std::optional<QString> QtFileDialogs::SaveFile(QWidget* parent, const FileDialogRequest& request) {
  return First(RunDialog(parent, request, QFileDialog::AcceptSave));
}

FileDialogs& DefaultFileDialogs() {
  static QtFileDialogs dialogs;
  return dialogs;
}

QStringList QtNameFilters(const QString& pairedFilter) {
  QStringList parts = pairedFilter.split('|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& name = parts[i];
    if (name.isEmpty()) continue;
    // Qt reads the patterns from the last parenthesised list, so the name keeps its own text
    // ("(*.tga,*lst)" included) and the real patterns follow it.
    QString qtPatterns = "(" + parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ') + ")";
    entries << (name.endsWith(qtPatterns) ? name : name + ' ' + qtPatterns);
  }
  return entries;
}

QString ProposedName(const QString& fieldText, int limit) {
  return fieldText.left(limit);
}

}  // namespace kw
