// The window's texts use "\r\n" line ends; a terminal shows them without the carriage returns.
#pragma once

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

}  // namespace kw::cli
