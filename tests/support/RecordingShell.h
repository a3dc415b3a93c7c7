// A Shell fake that records every request and answers as the test sets it.
#pragma once

#include <string>
#include <vector>

#include "common/Shell.h"

namespace kw::test {

class RecordingShell : public Shell {
 public:
  struct Start {
    std::string program;
    std::vector<std::string> args;
  };

  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return opens;
  }
  ShellResult EditFile(const std::string& path) override {
    edited.push_back(path);
    return editResult;
  }
  bool StartDetached(const std::string& program, const std::vector<std::string>& args) override {
    started.push_back({program, args});
    return startResult;
  }

  std::vector<std::string> urls;
  std::vector<std::string> edited;
  std::vector<Start> started;
  bool opens = true;
  ShellResult editResult = ShellResult::Ok;
  bool startResult = true;
};

}  // namespace kw::test
