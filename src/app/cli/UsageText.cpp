// The usage line and the --help text of a sub-command, written from its ArgSyntax table.
#include <string>

#include "app/cli/ArgSyntax.h"

namespace kw::cli {
namespace {

std::string OptionWithValue(const OptionSpec& option) {
  std::string text = option.name;
  if (option.kind != ValueKind::None) text += std::string(" ") + option.valueName;
  return text;
}

std::string UsageOfForm(const ArgSyntax& syntax) {
  std::string line = syntax.operands;
  for (const OptionSpec& option : syntax.options) {
    if (!line.empty()) line += ' ';
    const std::string text = OptionWithValue(option) + (option.repeats ? " ..." : "");
    line += option.required ? text : "[" + text + "]";
  }
  return line;
}

// Breaks text into lines of at most width characters, each after indent.
std::string Wrapped(const std::string& text, size_t indent, size_t width) {
  std::string out;
  size_t column = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (column > indent && column + 1 + word.size() > width) {
      out += '\n';
      column = 0;
    }
    if (column == 0) {
      out.append(indent, ' ');
      column = indent;
    } else {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    start = end + 1;
  }
  return out + "\n";
}

void AppendOptions(std::string& text, const ArgSyntax& syntax) {
  constexpr size_t kHelpColumn = 26;
  for (const OptionSpec& option : syntax.options) {
    std::string names = std::string("  ") + option.name;
    if (option.alias) names += std::string(", ") + option.alias;
    if (option.kind != ValueKind::None) names += std::string(" ") + option.valueName;
    std::string help = option.help;
    if (option.kind == ValueKind::Count)
      help += " (" + std::to_string(option.min) + " to " + std::to_string(option.max) + ")";
    if (option.required) help += " (required)";
    if (option.repeats) help += " (may be repeated)";
    std::string lines = Wrapped(help, kHelpColumn, 100);
    if (names.size() + 1 < kHelpColumn)
      text += names + lines.substr(names.size());
    else
      text += names + "\n" + lines;
  }
  for (const auto& [a, b] : syntax.excludes)
    text += std::string("  ") + a + " and " + b + " exclude each other.\n";
  for (const auto& [a, b] : syntax.needs) text += std::string("  ") + a + " needs " + b + ".\n";
}

}  // namespace

std::string UsageOfSyntax(const CommandSyntax& syntax) {
  if (syntax.actions.empty()) return UsageOfForm(syntax.syntax);
  std::string line;
  for (const ActionSyntax& action : syntax.actions) {
    if (!line.empty()) line += " | ";
    line += action.name;
    if (std::string form = UsageOfForm(action.syntax); !form.empty()) line += " " + form;
  }
  return line;
}

std::string HelpOfSyntax(std::string_view command, std::string_view summary,
                         const CommandSyntax& syntax) {
  const std::string name = std::string("kilnworks ") + std::string(command);
  std::string text;
  if (syntax.actions.empty()) {
    text = "Usage: " + name + " " + UsageOfForm(syntax.syntax) + "\n";
  } else {
    text = "Usage:\n";
    for (const ActionSyntax& action : syntax.actions)
      text += "  " + name + " " + action.name + " " + UsageOfForm(action.syntax) + "\n";
  }
  text += std::string("\n") + Wrapped(std::string(summary), 0, 100);
  const char* const kAlways =
      "  --help, -h              this text\n"
      "  --                      ends the options: what follows is an argument\n";
  if (syntax.actions.empty()) {
    text += "\nOptions:\n";
    AppendOptions(text, syntax.syntax);
    text += kAlways;
    return text;
  }
  for (const ActionSyntax& action : syntax.actions) {
    if (action.syntax.options.empty()) continue;
    text += std::string("\nOptions of ") + action.name + ":\n";
    AppendOptions(text, action.syntax);
  }
  text += std::string("\nOptions of every form:\n") + kAlways;
  return text;
}

}  // namespace kw::cli
