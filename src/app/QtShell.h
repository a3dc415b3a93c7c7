// The Shell port on Qt: web pages through the desktop's opener; "edit" through the desktop's
// association, else $VISUAL or $EDITOR (a terminal editor in a terminal of its own); detached
// programs, a Windows executable through its launcher.
#pragma once

#include "common/Shell.h"

namespace kw {

class Prompts;
class SettingsStore;

class QtShell : public Shell {
 public:
  // The "WindowsLauncher" setting is read at each detached start. An editor that cannot be
  // started is reported through prompts, naming the command, since only the shell knows it.
  QtShell(const SettingsStore& settings, Prompts& prompts)
      : settings_(settings), prompts_(prompts) {}
  bool OpenUrl(const std::string& url) override;
  ShellResult EditFile(const std::string& path) override;
  bool StartDetached(const std::string& program, const std::vector<std::string>& args) override;

 private:
  const SettingsStore& settings_;
  Prompts& prompts_;
};

}  // namespace kw
