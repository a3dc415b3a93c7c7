// ToolRunner on QProcess: an argument list, never a shell; merged output channels; the three
// standard-input bytes; a new process group, so that a stop or a time-out ends the whole tree.
#include "tools/ToolRunner.h"

#include <unistd.h>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/DebugOutput.h"
#include "common/Format.h"
#include "common/JobControl.h"
#include "common/Prompts.h"
#include "tools/ProcessTree.h"
#include "tools/WindowsLauncher.h"

namespace kw {
namespace {

constexpr char kStdinBytes[3] = {' ', ' ', '\0'};

// The operating system's reason why the program cannot be executed. QProcess reports only that the
// start failed, so the usual causes are asked of the file system directly.
int StartErrorCode(const std::string& program) {
  if (::access(program.c_str(), F_OK) != 0) return errno;
  if (::access(program.c_str(), X_OK) != 0) return errno;
  if (std::filesystem::is_directory(program)) return EACCES;
  return ENOEXEC;
}

QStringList ToQStringList(const std::vector<std::string>& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const std::string& item : items) list.append(QString::fromStdString(item));
  return list;
}

void Deliver(const QByteArray& bytes, const ToolOutputObserver& observer) {
  if (!bytes.isEmpty() && observer)
    observer(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QDeadlineTimer DeadlineOf(const ToolCommand& command) {
  return command.timeLimitMs() > 0 ? QDeadlineTimer(command.timeLimitMs())
                                   : QDeadlineTimer(QDeadlineTimer::Forever);
}

}  // namespace

std::string SystemFailureMessage(std::string_view label, int code, std::string_view text) {
  return StrPrintf("%.*s failed with error %d: %.*s", static_cast<int>(label.size()), label.data(),
                   code, static_cast<int>(text.size()), text.data());
}

bool ToolRunner::FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

ToolRunResult ToolRunner::Run(const ToolCommand& command, const ToolOutputObserver& observer) {
  // A windowed program has no standard output to trace to; the debug channel takes the line.
  DebugOutput("->Start of parent execution.");
  ToolRunResult result;
  if (control_.StopRequested()) {
    result.status = ToolRunStatus::Stopped;
    return result;
  }

  Result<LaunchPlan> plan =
      PlanLaunch(command.program(), command.arguments(), command.windowsLauncher());
  if (!plan) {
    control_.JobPrompts().Tell(plan.error(), "Error", PromptIcon::Error);
    return result;
  }

  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProgram(QString::fromStdString(plan->program));
  process.setArguments(ToQStringList(plan->arguments));
  process.setChildProcessModifier([] { BecomeProcessGroupLeader(); });
  process.start(QIODevice::ReadWrite | QIODevice::Unbuffered);
  if (!process.waitForStarted(-1)) {
    int code = StartErrorCode(plan->program);
    control_.JobPrompts().Tell(SystemFailureMessage("CreateProcess", code, std::strerror(code)),
                               "Error", PromptIcon::Error);
    return result;
  }
  const int64_t pid = process.processId();
  control_.SetStopAction([pid] { KillProcessTree(pid); });

  // A tool that waits for a key press at its end gets these bytes, then the end of its input.
  process.write(kStdinBytes, sizeof kStdinBytes);
  process.waitForBytesWritten(-1);
  process.closeWriteChannel();

  QDeadlineTimer deadline = DeadlineOf(command);
  bool timedOut = false;
  while (process.state() != QProcess::NotRunning) {
    if (deadline.hasExpired()) {
      timedOut = true;
      KillProcessTree(pid);
      break;
    }
    int wait = deadline.isForever() ? -1 : static_cast<int>(deadline.remainingTime());
    if (process.waitForReadyRead(wait)) Deliver(process.readAll(), observer);
  }
  process.waitForFinished(-1);
  Deliver(process.readAll(), observer);
  control_.SetStopAction({});

  if (control_.StopRequested())
    result.status = ToolRunStatus::Stopped;
  else if (timedOut)
    result.status = ToolRunStatus::TimedOut;
  else if (process.exitStatus() == QProcess::CrashExit)
    result.status = ToolRunStatus::Crashed;
  else
    result.status = ToolRunStatus::Exited;
  result.exitCode = process.exitCode();
  return result;
}

}  // namespace kw
