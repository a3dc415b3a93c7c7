// ToolCommand: one SDK tool run, built from pieces. Every piece adds to two things at once: the
// command-line text that the log shows (as a Windows command line writes it), and the argument
// list that is actually started. No shell ever parses the text, so a quote or a blank inside a
// person's path cannot change what runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class ToolCommand {
 public:
  ToolCommand() = default;
  // The program path stands unquoted at the head of the text.
  explicit ToolCommand(std::string program);

  // Text appended exactly as given (" -nopause", " -vmtparam $model 1", " -shader " + shader);
  // each blank-separated word of it becomes one argument, as the tool would split it.
  ToolCommand& AddWords(std::string_view text);
  // " \"" + value + "\"" is appended to the text; the value is one argument, unchanged.
  ToolCommand& AddQuoted(std::string_view value);

  // Launcher for a Windows executable (the "WindowsLauncher" setting); empty means "wine".
  ToolCommand& SetWindowsLauncher(std::string launcher);
  // The longest the tool may run before it is ended (and its run judged timed out); 0: no limit.
  ToolCommand& SetTimeLimitMs(int64_t milliseconds);

  const std::string& program() const { return program_; }
  const std::vector<std::string>& arguments() const { return arguments_; }
  const std::string& commandLine() const { return commandLine_; }
  const std::string& windowsLauncher() const { return windowsLauncher_; }
  int64_t timeLimitMs() const { return timeLimitMs_; }

 private:
  std::string program_;
  std::vector<std::string> arguments_;
  std::string commandLine_;
  std::string windowsLauncher_;
  int64_t timeLimitMs_ = 0;
};

}  // namespace kw
