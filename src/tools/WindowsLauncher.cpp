// Windows executables on Linux: the "MZ" check and the launcher that starts them.
#include "tools/WindowsLauncher.h"

#include <QStandardPaths>
#include <QString>
#include <fstream>

#include "common/Format.h"

namespace kw {

bool IsWindowsExecutable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that is missing, unreadable or shorter than two bytes fails the read and counts as not
  // being a Windows executable.
  char head[2] = {0, 0};
  if (!in.read(head, 2)) return false;
  return head[0] == 'M' && head[1] == 'Z';
}

Result<LaunchPlan> PlanLaunch(const std::string& program, const std::vector<std::string>& arguments,
                              std::string_view windowsLauncher) {
  if (!IsWindowsExecutable(program)) return LaunchPlan{program, arguments};
  std::string launcher =
      windowsLauncher.empty() ? std::string("wine") : std::string(windowsLauncher);
  QString found = QStandardPaths::findExecutable(QString::fromStdString(launcher));
  if (found.isEmpty())
    return Fail(ErrorKind::NotFound,
                StrPrintf("%s is a Windows program. It is started through \"%s\", which was not "
                          "found on PATH.\r\nInstall wine, or name another launcher in the "
                          "WindowsLauncher setting.",
                          program.c_str(), launcher.c_str()));
  LaunchPlan plan{found.toStdString(), {program}};
  plan.arguments.insert(plan.arguments.end(), arguments.begin(), arguments.end());
  return plan;
}

}  // namespace kw
