// ToolCommand: the shown command line and the started argument list, built together.
#include "tools/ToolCommand.h"

#include <utility>

namespace kw {

// commandLine_ copies program_ and not the moved-from parameter, which relies on program_ being
// declared before it in the class.
ToolCommand::ToolCommand(std::string program)
    : program_(std::move(program)), commandLine_(program_) {}

// No separator is added, so text must bring its own leading blank. " -vmtparam $model 1" adds
// three arguments.
ToolCommand& ToolCommand::AddWords(std::string_view text) {
  commandLine_.append(text);
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    // Trailing blanks leave end equal to pos, and no empty argument is added for them.
    if (end > pos) arguments_.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return *this;
}

ToolCommand& ToolCommand::AddQuoted(std::string_view value) {
  commandLine_.append(" \"").append(value).append("\"");
  // Added even when value is empty, so the argument list matches the empty quotes in the text.
  arguments_.emplace_back(value);
  return *this;
}

ToolCommand& ToolCommand::SetWindowsLauncher(std::string launcher) {
  windowsLauncher_ = std::move(launcher);
  return *this;
}

ToolCommand& ToolCommand::SetTimeLimitMs(int64_t milliseconds) {
  timeLimitMs_ = milliseconds > 0 ? milliseconds : 0;
  return *this;
}

}  // namespace kw
