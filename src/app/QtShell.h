// The Shell port on Qt: web pages through the desktop's opener, "edit" through $VISUAL or
// $EDITOR (else the desktop's opener), and detached programs, a Windows executable through its
// launcher.
#pragma once

#include "common/Shell.h"

namespace kw {

class SettingsStore;

class QtShell : public Shell {
 public:
  // The "WindowsLauncher" setting is read at each detached start.
  explicit QtShell(const SettingsStore& settings) : settings_(settings) {}
  bool OpenUrl(const std::string& url) override;
  ShellResult EditFile(const std::string& path) override;
  bool StartDetached(const std::string& program, const std::vector<std::string>& args) override;

 private:
  const SettingsStore& settings_;
};

}  // namespace kw
