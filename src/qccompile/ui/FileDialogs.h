// The open and save file dialogs of the pages, behind a small interface so that a test can answer
// them. Filters are given as the system writes them ("All Files (*.smd)|*.smd|") and are turned
// into Qt's form here.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

class QWidget;

namespace kw {

struct FileDialogRequest {
  QString filter;  // our form: "name|patterns|name|patterns|"
  QString title;
  QString proposed;       // the proposed file name, may be empty
  bool mustExist = true;  // open dialogs only: refuse a name that is not there
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen full path, or nothing when the person cancelled.
  virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
};

// The real dialogs (QFileDialog). Stateless; one instance serves every page.
class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) override;
};

FileDialogs& DefaultFileDialogs();

// "HL2 Files (*.smd,*.qc, *.qci)|*.smd;*.qc;*.qci|" -> "HL2 Files (*.smd,*.qc, *.qci) (*.smd
// *.qc *.qci)": the name is shown as written; the patterns are added in Qt's blank-separated form
// unless the name already ends with exactly them. Entries are joined with ";;".
QString QtFilterFromWindowsFilter(const QString& windowsFilter);

// The proposed name as the dialogs take it: at most 1023 characters of the field's text.
QString ProposedName(const QString& fieldText);

}  // namespace kw
