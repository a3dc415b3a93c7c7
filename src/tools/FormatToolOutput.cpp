// FormatToolOutput: line ends of the log text, byte by byte.
#include "tools/FormatToolOutput.h"

namespace kw {

std::string ToolOutputFormatter::Format(std::string_view chunk) {
  std::string text;
  text.reserve(chunk.size() + chunk.size() / 40 + 2);
  for (char byte : chunk) {
    const bool pairEnd = afterCarriageReturn_ && byte == '\n';
    afterCarriageReturn_ = byte == '\r';
    if (pairEnd) continue;  // the "\n" of a "\r\n" the "\r" has already ended
    if (byte == '\r' || byte == '\n')
      text.append("\r\n");
    else
      text.push_back(byte);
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
