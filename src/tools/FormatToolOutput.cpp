// FormatToolOutput: line ends and breaks of the log text, byte by byte.
#include "tools/FormatToolOutput.h"

namespace kw {

std::string ToolOutputFormatter::Format(std::string_view chunk) {
  std::string text;
  text.reserve(chunk.size() + chunk.size() / 40 + 2);
  for (char byte : chunk) {
    if (skipNext_) {
      // The line feed of a "\r\n" pair (or whatever byte follows the carriage return) goes with
      // it; only then does the column move on.
      skipNext_ = false;
    } else if (byte == '\r') {
      text.append("\r\n");
      if (resetColumn_) column_ = 0;
      skipNext_ = true;
      continue;
    } else {
      text.push_back(byte);
    }
    ++column_;
    if (column_ > 80 && byte == ' ') {
      text.append("\r\n");
      column_ = 0;
    }
  }
  return text;
}

std::string FormatToolOutput(std::string_view leading, std::string_view commandLine,
                             std::string_view output, bool resetColumnAtLineEnd) {
  std::string text;
  text.reserve(leading.size() + commandLine.size() + output.size() + output.size() / 40 + 2);
  text.append(leading).append(commandLine).append("\r\n");
  text.append(ToolOutputFormatter(resetColumnAtLineEnd).Format(output));
  return text;
}

}  // namespace kw
