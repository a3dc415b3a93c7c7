// The one parser of the sub-commands' arguments (ArgSyntax.h).
#include <algorithm>
#include <charconv>

#include "app/cli/ArgSyntax.h"

namespace kw::cli {

std::string ParsedArgs::Value(std::string_view option, std::string fallback) const {
  auto it = values_.find(option);
  return it == values_.end() || it->second.empty() ? fallback : it->second.back();
}

std::vector<std::string> ParsedArgs::Values(std::string_view option) const {
  auto it = values_.find(option);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

int64_t ParsedArgs::Number(std::string_view option, int64_t fallback) const {
  const std::string text = Value(option);
  int64_t number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return text.empty() || ec != std::errc() || end != text.data() + text.size() ? fallback : number;
}

void ParsedArgs::Add(std::string_view option, std::string value) {
  auto it = values_.find(option);
  if (it == values_.end())
    it = values_.emplace(std::string(option), std::vector<std::string>{}).first;
  it->second.push_back(std::move(value));
}

namespace {

bool IsHelp(std::string_view arg) {
  return arg == "--help" || arg == "-h";
}

const OptionSpec* FindOption(const ArgSyntax& syntax, std::string_view name) {
  for (const OptionSpec& option : syntax.options)
    if (name == option.name || (option.alias && name == option.alias)) return &option;
  return nullptr;
}

// Built from the left: gcc 12 at -O3 sees a false overlap (-Wrestrict) in "\"" + std::string.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// Empty when the value suits the option, else what is wrong.
std::string CheckValue(const OptionSpec& option, std::string_view given, const std::string& value) {
  if (option.kind == ValueKind::NonEmpty && value.empty())
    return std::string(given) + " needs a value (" + option.valueName + "), not an empty one";
  if (option.kind != ValueKind::Count) return {};
  int64_t number = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
  const bool digitsOnly =
      !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
  if (!digitsOnly || ec != std::errc() || end != value.data() + value.size() ||
      number < option.min || number > option.max)
    return std::string(given) + " takes a whole number from " + std::to_string(option.min) +
           " to " + std::to_string(option.max) + ", not " + Quoted(value);
  return {};
}

// Reads the arguments of one form into outcome.args; stops at the first fault.
void ParseForm(const ArgSyntax& syntax, const std::vector<std::string>& args, size_t first,
               ParseOutcome& outcome) {
  bool optionsEnded = false;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!looksLikeOption) {
      if (arg.empty() && !syntax.emptyOperands) {
        outcome.error = std::string("an empty argument where ") + syntax.operands + " belong";
        return;
      }
      outcome.args.AddOperand(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (IsHelp(arg)) {
      outcome.help = true;
      return;
    }
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string given = arg.substr(0, equals);
    const OptionSpec* option = FindOption(syntax, given);
    if (!option) {
      outcome.error = "unknown option " + given;
      return;
    }
    if (!option->repeats && outcome.args.Has(option->name) && option->kind != ValueKind::None) {
      outcome.error = given + " is given twice";
      return;
    }
    std::string value;
    if (option->kind == ValueKind::None) {
      if (equals != std::string::npos) {
        outcome.error = given + " takes no value";
        return;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 >= args.size() || FindOption(syntax, args[i + 1]) || IsHelp(args[i + 1]) ||
               args[i + 1] == "--") {
      // Another option where the value belongs: the value is missing, not that option.
      outcome.error = given + " needs a value (" + option->valueName + ")";
      return;
    } else {
      value = args[++i];
    }
    if (std::string problem = CheckValue(*option, given, value); !problem.empty()) {
      outcome.error = problem;
      return;
    }
    outcome.args.Add(option->name, std::move(value));
  }
}

// The rules between options and the counts, once every argument is read.
std::string CheckForm(const ArgSyntax& syntax, const ParsedArgs& args) {
  for (const OptionSpec& option : syntax.options)
    if (option.required && !args.Has(option.name))
      return std::string(option.name) + " " + option.valueName + " is needed";
  for (const auto& [a, b] : syntax.excludes)
    if (args.Has(a) && args.Has(b)) return std::string(a) + " and " + b + " exclude each other";
  for (const auto& [a, b] : syntax.needs)
    if (args.Has(a) && !args.Has(b)) return std::string(a) + " needs " + b;
  const size_t count = args.Operands().size();
  if (count < syntax.minOperands)
    return count == 0 ? std::string("needs ") + syntax.operands
                      : std::string("needs ") + syntax.operands + " (" + std::to_string(count) +
                            (count == 1 ? " argument given)" : " arguments given)");
  if (count > syntax.maxOperands)
    return std::string("unexpected argument ") + Quoted(args.Operands()[syntax.maxOperands]) +
           " (takes " + (syntax.maxOperands == 0 ? std::string("no arguments") : syntax.operands) +
           ")";
  return {};
}

std::string ActionList(const CommandSyntax& syntax) {
  std::string list;
  for (size_t i = 0; i < syntax.actions.size(); ++i) {
    if (i > 0) list += i + 1 == syntax.actions.size() ? " or " : ", ";
    list += syntax.actions[i].name;
  }
  return list;
}

}  // namespace

ParseOutcome ParseArgs(const CommandSyntax& syntax, const std::vector<std::string>& args) {
  ParseOutcome outcome;
  const ArgSyntax* form = &syntax.syntax;
  size_t first = 0;
  if (!syntax.actions.empty()) {
    if (!args.empty() && IsHelp(args[0])) {
      outcome.help = true;
      return outcome;
    }
    if (args.empty()) {
      outcome.error = std::string("no action given (") + ActionList(syntax) + ")";
      return outcome;
    }
    auto action = std::find_if(syntax.actions.begin(), syntax.actions.end(),
                               [&](const ActionSyntax& a) { return args[0] == a.name; });
    if (action == syntax.actions.end()) {
      outcome.error =
          std::string("unknown action ") + Quoted(args[0]) + " (" + ActionList(syntax) + ")";
      return outcome;
    }
    outcome.args.SetAction(action->name);
    form = &action->syntax;
    first = 1;
  }
  ParseForm(*form, args, first, outcome);
  if (outcome.help || !outcome.error.empty()) return outcome;
  outcome.error = CheckForm(*form, outcome.args);
  return outcome;
}

}  // namespace kw::cli
