#include "app/cli/TerminalText.h"

namespace kw::cli {

void PrintWindowText(std::string_view text) {
  std::string out = TerminalText(text);
  if (!out.empty() && out.back() != '\n') out += '\n';
  PrintLogPiece(out);
}

void PrintLogPiece(std::string_view text) {
  std::string out = TerminalText(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kw::cli
