// FormatToolOutput: the text a log window shows for one tool run: the leading text, the command
// line, "\r\n", then the tool's output line by line as the tool wrote it, each line end ("\r\n",
// "\n" or a lone "\r") made "\r\n". No line is broken where the tool did not break it: the log
// view wraps long lines itself, and a break inserted into "ERROR: msg" would part the message
// from its word. ToolOutputFormatter does the same piece by piece, as the output arrives.
#pragma once

#include <string>
#include <string_view>

namespace kw {

// The flag of the two variants is taken by the callers of both log kinds (the material compile
// counted columns per line, the others across lines); neither breaks a line any more, so both
// give the same text.
//
// The whole output is scanned: no caller's view is cut at a buffer or scan size, since the errors
// a compiler prints last are the ones the person needs. Zero bytes the tool printed are kept like
// any other byte rather than ending the text.
class ToolOutputFormatter {
 public:
  explicit ToolOutputFormatter(bool /*resetColumnAtLineEnd*/ = true) {}

  // The display text of the next piece of output; pieces may split a line or a "\r\n" pair.
  std::string Format(std::string_view chunk);

 private:
  bool afterCarriageReturn_ = false;  // a "\n" right after it belongs to the same line end
};

std::string FormatToolOutput(std::string_view leading, std::string_view commandLine,
                             std::string_view output, bool resetColumnAtLineEnd);

}  // namespace kw
