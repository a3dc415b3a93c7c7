// ToolRunner on QProcess: an argument list, never a shell; merged output channels; the three
// standard-input bytes; and a failure to start that ends only the run.
#include "tools/ToolRunner.h"

#include <unistd.h>
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/DebugOutput.h"
#include "common/Format.h"
#include "common/Prompts.h"
#include "tools/WindowsLauncher.h"

namespace kw {
namespace {

constexpr char kStdinBytes[3] = {' ', ' ', '\0'};

// The system's reason why the program cannot be executed. QProcess reports only that the start
// failed, so the usual causes are asked of the file system directly.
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

}  // namespace

std::string SystemFailureMessage(std::string_view label, int code, std::string_view text) {
  return StrPrintf("%.*s failed with error %d: %.*s", static_cast<int>(label.size()), label.data(),
                   code, static_cast<int>(text.size()), text.data());
}

bool ToolRunner::FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

void ToolRunner::Collect(std::string& output, std::string_view chunk) {
  if (chunk.empty()) return;
  output.append(chunk);
  if (observer_) observer_(chunk);
}

ToolRunStatus ToolRunner::Run(const ToolCommand& command, std::string& output) {
  // A windowed program has no standard output to trace to; the debug channel takes the line.
  DebugOutput("->Start of parent execution.");

  Result<LaunchPlan> plan =
      PlanLaunch(command.program(), command.arguments(), command.windowsLauncher());
  if (!plan) {
    prompts_.Tell(plan.error(), "Error", PromptIcon::Error);
    return ToolRunStatus::NotStarted;
  }

  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProgram(QString::fromStdString(plan->program));
  process.setArguments(ToQStringList(plan->arguments));
  process.start(QIODevice::ReadWrite | QIODevice::Unbuffered);
  if (!process.waitForStarted(-1)) {
    int code = StartErrorCode(plan->program);
    prompts_.Tell(SystemFailureMessage("CreateProcess", code, std::strerror(code)), "Error",
                  PromptIcon::Error);
    return ToolRunStatus::NotStarted;
  }

  // A tool that waits for a key press at its end gets these bytes, then the end of its input.
  process.write(kStdinBytes, sizeof kStdinBytes);
  process.waitForBytesWritten(-1);
  process.closeWriteChannel();

  while (process.waitForReadyRead(-1)) {
    QByteArray chunk = process.readAll();
    Collect(output, std::string_view(chunk.constData(), static_cast<size_t>(chunk.size())));
  }
  process.waitForFinished(-1);
  QByteArray rest = process.readAll();
  Collect(output, std::string_view(rest.constData(), static_cast<size_t>(rest.size())));
  return ToolRunStatus::Finished;
}

}  // namespace kw
