// The window's texts use "\r\n" line ends; a terminal shows them without the carriage returns.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kw::cli {

inline std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

// A window's text on stdout, ended by a line end.
void PrintWindowText(std::string_view text);
// A piece of a log on stdout as it arrives, its carriage returns dropped; no line end is added.
void PrintLogPiece(std::string_view text);

}  // namespace kw::cli
