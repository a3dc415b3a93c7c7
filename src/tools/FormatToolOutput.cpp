// FormatToolOutput: line ends and breaks of the log text, byte by byte.
#include "tools/FormatToolOutput.h"

namespace kw {

std::string FormatToolOutput(std::string_view leading, std::string_view commandLine,
                             std::string_view output, bool resetColumnAtLineEnd) {
  std::string text;
  text.reserve(leading.size() + commandLine.size() + output.size() + output.size() / 40 + 2);
  text.append(leading).append(commandLine).append("\r\n");
  int column = 0;
  for (size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r') {
      text.append("\r\n");
      if (resetColumnAtLineEnd) column = 0;
      // The byte after a carriage return (the line feed of the pair) is consumed with it; a
      // carriage return that ends the output ends the text.
      if (++i >= output.size()) break;
    } else {
      text.push_back(output[i]);
    }
    ++column;
    if (column > 80 && output[i] == ' ') {
      text.append("\r\n");
      column = 0;
    }
  }
  return text;
}

}  // namespace kw
