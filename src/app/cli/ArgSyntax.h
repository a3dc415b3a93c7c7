// The command line of a sub-command, declared as a table: its options (flags, options with a
// value, repeatable ones), its operands, and which options exclude or need each other. One parser
// reads every sub-command's arguments by its table, and the usage line and the --help text are
// written from the same table, so that what a command accepts and what it says it accepts cannot
// drift apart. Standard C++ only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kw::cli {

enum class ValueKind {
  None,      // a flag
  Text,      // any text, empty included
  NonEmpty,  // a file, folder or name: not empty
  Count,     // a whole number from min to max, digits only
};

struct OptionSpec {
  const char* name;       // shown in the usage line and used to look the value up: "-o", "--jobs"
  const char* alias;      // the other spelling ("--output", "-j"), or nullptr
  ValueKind kind;         // None for a flag
  const char* valueName;  // "DIR", "N" (nullptr for a flag)
  const char* help;       // one line for --help
  bool required = false;
  bool repeats = false;  // may be given more than once (every value kept); else once only
  int64_t min = 0;       // Count: the range
  int64_t max = 0;
};

inline constexpr size_t kAnyNumber = std::numeric_limits<size_t>::max();

// What a command line of one form holds.
struct ArgSyntax {
  const char* operands = "";  // the operands as the usage line shows them: "A.mdl B.mdl"
  size_t minOperands = 0;
  size_t maxOperands = 0;      // kAnyNumber: no limit
  bool emptyOperands = false;  // an empty operand ("") is accepted
  std::vector<OptionSpec> options;
  std::vector<std::pair<const char*, const char*>> excludes;  // never both
  std::vector<std::pair<const char*, const char*>> needs;     // the first only with the second
};

// A sub-command with actions (`archive list|extract|verify`): the first argument names one.
struct ActionSyntax {
  const char* name;
  ArgSyntax syntax;
};

struct CommandSyntax {
  ArgSyntax syntax;                   // used when there are no actions
  std::vector<ActionSyntax> actions;  // else the first argument chooses one of these
};

// What the parser read. Options are looked up by their table name ("-o", "--jobs").
class ParsedArgs {
 public:
  bool Has(std::string_view option) const { return values_.find(option) != values_.end(); }
  // The option's value; fallback when it was not given.
  std::string Value(std::string_view option, std::string fallback = {}) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> Values(std::string_view option) const;
  // A Count option's value; fallback when it was not given.
  int64_t Number(std::string_view option, int64_t fallback = 0) const;
  const std::vector<std::string>& Operands() const { return operands_; }
  const std::string& Action() const { return action_; }

  void Add(std::string_view option, std::string value);
  void AddOperand(std::string operand) { operands_.push_back(std::move(operand)); }
  void SetAction(std::string action) { action_ = std::move(action); }

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::vector<std::string> operands_;
  std::string action_;
};

struct ParseOutcome {
  ParsedArgs args;
  bool help = false;  // --help or -h came before any "--"
  std::string error;  // what is wrong with the command line, naming the argument; empty if nothing
};

// Reads args by the syntax: "--name VALUE" or "--name=VALUE"; "--" ends the options (everything
// after it is an operand); "-" alone is an operand.
ParseOutcome ParseArgs(const CommandSyntax& syntax, const std::vector<std::string>& args);

// The arguments part of the usage line: "A.mdl B.mdl [--json] [--strict]"; with actions, the
// forms joined by " | ".
std::string UsageOfSyntax(const CommandSyntax& syntax);

// The --help text of a command: its usage, its summary and a line for each option.
std::string HelpOfSyntax(std::string_view command, std::string_view summary,
                         const CommandSyntax& syntax);

}  // namespace kw::cli
