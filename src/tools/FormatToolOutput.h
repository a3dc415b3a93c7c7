// FormatToolOutput: the text a log window shows for one tool run: the leading text, the command
// line, "\r\n", then the tool's output with its line ends made "\r\n" and long stretches broken
// at the first blank after column 80.
#pragma once

#include <string>
#include <string_view>

namespace kw {

// resetColumnAtLineEnd true (the material compile): the column counts from each line start, so
// only lines longer than 80 are broken. False (the other callers): the counter runs across the
// tool's own line ends and restarts only at an inserted break.
//
// The whole output is scanned: no caller's view is cut at a buffer or scan size any more, since
// the errors a compiler prints last are the ones the person needs. Zero bytes the tool printed are
// kept like any other byte rather than ending the text.
std::string FormatToolOutput(std::string_view leading, std::string_view commandLine,
                             std::string_view output, bool resetColumnAtLineEnd);

}  // namespace kw
