// QtShell: QDesktopServices and detached QProcess starts.
#include "app/QtShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "tools/WindowsLauncher.h"

namespace kw {
namespace {

QStringList ToQStringList(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list.append(QString::fromStdString(item));
  return list;
}

// $VISUAL, else $EDITOR, split into program and arguments as a shell would; empty when neither.
QStringList EditorCommand() {
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      QStringList parts = QProcess::splitCommand(QString::fromLocal8Bit(value));
      if (!parts.isEmpty()) return parts;
    }
  }
  return {};
}

}  // namespace

bool QtShell::OpenUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

ShellResult QtShell::EditFile(const std::string& path) {
  QString file = QString::fromStdString(path);
  QStringList editor = EditorCommand();
  if (!editor.isEmpty()) {
    QString program = editor.takeFirst();
    return QProcess::startDetached(program, editor << file) ? ShellResult::Ok : ShellResult::Failed;
  }
  if (!QFileInfo::exists(file)) return ShellResult::Failed;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? ShellResult::Ok
                                                              : ShellResult::NoAssociation;
}

bool QtShell::StartDetached(const std::string& program, const std::vector<std::string>& args) {
  Result<LaunchPlan> plan = PlanLaunch(
      program, args, settings_.GetProfileString(settings::kKilnworks, settings::kWindowsLauncher));
  if (!plan) {
    std::fprintf(stderr, "kilnworks: %s\n", plan.error().c_str());
    return false;
  }
  return QProcess::startDetached(QString::fromStdString(plan->program),
                                 ToQStringList(plan->arguments));
}

}  // namespace kw
