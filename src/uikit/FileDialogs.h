// The open and save file dialogs of every page, behind a small interface so that a test can
// answer them (tests/support/ScriptedFileDialogs.h). Filters are written in our paired form
// ("All Files (*.smd)|*.smd|") and turned into Qt's form here, by the one converter below.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace kw {

struct FileDialogRequest {
  QString filter;  // our form: "name|patterns|name|patterns|"
  QString title;
  QString proposed;               // the proposed file name, may be empty
  bool mustExist = true;          // open dialogs only: refuse a name that is not there
  bool confirmOverwrite = false;  // save dialogs only: ask before an existing file is replaced
  QString startFolder;  // where the dialog opens when nothing is proposed; empty: Qt's choice
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen full path, or nothing when the person cancelled.
  virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
  // Several existing files at once (at least one), or nothing when the person cancelled.
  virtual std::optional<QStringList> OpenFiles(QWidget* parent,
                                               const FileDialogRequest& request) = 0;
};

// The real dialogs (QFileDialog). Stateless; one instance serves every page.
class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QStringList> OpenFiles(QWidget* parent, const FileDialogRequest& request) override;
};

FileDialogs& DefaultFileDialogs();

// Our paired filter as Qt's name filters, one entry per pair. Each name is shown exactly as
// written, followed by its patterns in Qt's blank-separated form unless it already ends with
// exactly them: "HL2 Files (*.smd,*.qc, *.qci)|*.smd;*.qc;*.qci|" -> "HL2 Files (*.smd,*.qc,
// *.qci) (*.smd *.qc *.qci)"; "TGA Files (*.tga)|*.tga|" -> "TGA Files (*.tga)". Pairs with an
// empty name are left out.
QStringList QtNameFilters(const QString& pairedFilter);

// The most of a field's text that the model, QC and material pages propose as a file name.
inline constexpr int kProposedNameLimit = 1023;

// The proposed name as the dialogs take it: at most limit characters of the field's text.
QString ProposedName(const QString& fieldText, int limit = kProposedNameLimit);

}  // namespace kw
