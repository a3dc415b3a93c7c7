// The test fake of the file-dialog port: answers the dialogs of any page from a queue (nothing
// queued: cancelled) and records each request, so a test can check the title, filter and proposal.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "uikit/FileDialogs.h"

namespace kw::test {

class ScriptedFileDialogs : public FileDialogs {
 public:
  std::optional<QString> OpenFile(QWidget*, const FileDialogRequest& request) override {
    return Answer(request, false, false);
  }
  std::optional<QString> SaveFile(QWidget*, const FileDialogRequest& request) override {
    return Answer(request, false, true);
  }
  // Several files are answered by one queued text, the paths separated by line ends.
  std::optional<QStringList> OpenFiles(QWidget*, const FileDialogRequest& request) override {
    std::optional<QString> text = Answer(request, true, false);
    if (!text) return std::nullopt;
    return text->split('\n');
  }

  struct Asked {
    FileDialogRequest request;
    bool save;
    bool several = false;  // OpenFiles
  };
  std::deque<std::optional<QString>> answers;
  std::vector<Asked> asked;

 private:
  std::optional<QString> Answer(const FileDialogRequest& request, bool several, bool save) {
    asked.push_back({request, save, several});
    if (answers.empty()) return std::nullopt;
    // Answered with a text, or cancelled (nothing queued there). Copying the text out, not the
    // optional, keeps GCC from a false uninitialised-use warning.
    if (!answers.front()) {
      answers.pop_front();
      return std::nullopt;
    }
    QString text = *answers.front();
    answers.pop_front();
    return text;
  }
};

}  // namespace kw::test
