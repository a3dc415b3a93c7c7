// FormatToolOutput: the text a log window shows for one tool run: the leading text, the command
// line, "\r\n", then the tool's output with its line ends made "\r\n" and long stretches broken
// at the first blank after column 80. ToolOutputFormatter does the same piece by piece, as the
// output arrives.
#pragma once

#include <string>
#include <string_view>

namespace kw {

// resetColumnAtLineEnd true (the material compile): the column counts from each line start, so
// only lines longer than 80 are broken. False (the other callers): the counter runs across the
// tool's own line ends and restarts only at an inserted break.
//
// The whole output is scanned: no caller's view is cut at a buffer or scan size, since the errors
// a compiler prints last are the ones the person needs. Zero bytes the tool printed are kept like
// any other byte rather than ending the text.
class ToolOutputFormatter {
 public:
  explicit ToolOutputFormatter(bool resetColumnAtLineEnd) : resetColumn_(resetColumnAtLineEnd) {}

  // The display text of the next piece of output; pieces may split a line or a "\r\n" pair.
  std::string Format(std::string_view chunk);

 private:
  bool resetColumn_;
  int column_ = 0;
  bool skipNext_ = false;  // the byte after a carriage return is consumed with it
};

std::string FormatToolOutput(std::string_view leading, std::string_view commandLine,
                             std::string_view output, bool resetColumnAtLineEnd);

}  // namespace kw
