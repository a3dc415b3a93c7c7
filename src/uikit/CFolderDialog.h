// CFolderDialog: the folder picker of the game configuration and the decompile page. It starts at
// the proposed folder, can carry a caller's title, and on "Select" gives the folder it shows; a
// file needs not be chosen. Cancel leaves the result text unchanged.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace kw {

class CFolderDialog {
 public:
  // result receives the chosen folder on OK.
  CFolderDialog(std::string initialFolder, std::string& result, QWidget* parent = nullptr);

  void SetTitle(std::string title) { title_ = std::move(title); }

  // True for OK ("Select"), false for Cancel.
  bool Exec();

 private:
  std::string initialFolder_;
  std::string& result_;
  std::string title_;
  QWidget* parent_;
};

// How a dialog asks for a folder: (initial folder, title (empty: the standard one), result) ->
// OK. The platform's picker by default; tests answer it themselves.
using FolderPicker = std::function<bool(const std::string& initialFolder, const std::string& title,
                                        std::string& result)>;
FolderPicker PlatformFolderPicker(QWidget* parent);

}  // namespace kw
