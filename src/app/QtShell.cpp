// QtShell: QDesktopServices and detached QProcess starts.
#include "app/QtShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "app/EditorCommand.h"
#include "common/Prompts.h"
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

// An unset variable and an empty one both come back as an empty string, so EditorStartFor sees no
// difference between them. The bytes are read in the local 8-bit encoding.
QString Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? QString::fromLocal8Bit(value) : QString();
}

}  // namespace

bool QtShell::OpenUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

// Tries the desktop first and an editor command second. The desktop is asked only about an
// existing file, while the editor is tried for a missing one too.
ShellResult QtShell::EditFile(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const bool exists = QFileInfo::exists(file);
  // The desktop's association first: it knows which editor the person chose for the type.
  if (exists && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return ShellResult::Ok;
  std::optional<ProgramStart> editor =
      EditorStartFor(file, Environment("VISUAL"), Environment("EDITOR"));
  // With no editor command, the answer depends on the file: NoAssociation when it exists, Failed
  // when it does not.
  if (!editor) return exists ? ShellResult::NoAssociation : ShellResult::Failed;
  if (QProcess::startDetached(editor->program, editor->arguments)) return ShellResult::Ok;
  prompts_.Tell("Unable to start the editor:\r\n" + CommandText(*editor).toStdString(), "Error",
                PromptIcon::Error);
  return ShellResult::Failed;
}

bool QtShell::StartDetached(const std::string& program, const std::vector<std::string>& args) {
  Result<LaunchPlan> plan = PlanLaunch(program, args, settings_.Get(settings::kWindowsLauncher));
  if (!plan) {
    std::fprintf(stderr, "kilnworks: %s\n", plan.error().c_str());
    return false;
  }
  return QProcess::startDetached(QString::fromStdString(plan->program),
                                 ToQStringList(plan->arguments));
}

}  // namespace kw
