// The declarative argument parser of the sub-commands: a table of command lines against one
// syntax that holds every kind of option, then the rules between options, actions, and the usage
// and help texts written from the table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cli/ArgSyntax.h"
#include "app/cli/Command.h"
#include "app/cli/CommonOptions.h"

namespace kw::cli {
namespace {

using ::testing::HasSubstr;

CommandSyntax Sample() {
  ArgSyntax syntax;
  syntax.operands = "IN [MORE ...]";
  syntax.minOperands = 1;
  syntax.maxOperands = 3;
  syntax.options = {
      OutputFolderOption("where"),
      Flag("--fast", "quick"),
      JobsOption(8, "threads"),
      {.name = "--tag",
       .alias = nullptr,
       .kind = ValueKind::Text,
       .valueName = "T",
       .help = "a tag",
       .required = false,
       .repeats = true},
      Valued("--game", "DIR", "a game"),
      Flag("--slow", "careful"),
  };
  syntax.excludes = {{"--fast", "--slow"}};
  syntax.needs = {{"--tag", "--game"}};
  return {.syntax = syntax, .actions = {}};
}

struct Case {
  std::vector<std::string> args;
  std::string error;  // empty: parses
  std::vector<std::string> operands = {};
  std::string output = {};
  std::vector<std::string> tags = {};
  int64_t jobs = 0;
};

TEST(ArgParser, ReadsGoodCommandLinesAndNamesWhatIsWrongWithBadOnes) {
  const Case cases[] = {
      // Good ones: aliases, "=", any order, "--", a lone "-".
      {{"a", "-o", "out"}, "", {"a"}, "out"},
      {{"--output", "out", "a", "b"}, "", {"a", "b"}, "out"},
      {{"--output=out", "a"}, "", {"a"}, "out"},
      {{"a", "-o", "out", "-j", "8"}, "", {"a"}, "out", {}, 8},
      {{"a", "-o", "out", "--jobs=1"}, "", {"a"}, "out", {}, 1},
      {{"-o", "out", "--", "-a", "--fast"}, "", {"-a", "--fast"}, "out"},
      {{"-o", "out", "-"}, "", {"-"}, "out"},
      {{"a", "-o", "-x"}, "", {"a"}, "-x"},  // a value may start with a dash
      // Repeats: a repeatable option keeps every value; a flag may be given again.
      {{"a", "-o", "o", "--tag", "x", "--tag", "", "--game", "g"}, "", {"a"}, "o", {"x", ""}},
      {{"a", "-o", "o", "--fast", "--fast"}, "", {"a"}, "o"},
      // Bad ones.
      {{"a", "-o", "o", "-o", "p"}, "-o is given twice"},
      {{"a", "-o", "o", "--output", "p"}, "--output is given twice"},
      {{"a", "-o", "o", "--game", "g", "--game=h"}, "--game is given twice"},
      {{"a", "-o"}, "-o needs a value (DIR)"},
      {{"a", "-o", "--fast"}, "-o needs a value (DIR)"},
      {{"a", "-o", "-j"}, "-o needs a value (DIR)"},
      {{"a", "-o", "--"}, "-o needs a value (DIR)"},
      {{"a", "-o", "--help"}, "-o needs a value (DIR)"},
      {{"a", "-o", ""}, "-o needs a value (DIR), not an empty one"},
      {{"a", "--output="}, "--output needs a value (DIR), not an empty one"},
      {{"a", "-o", "o", "--bogus"}, "unknown option --bogus"},
      {{"a", "-o", "o", "--bogus=1"}, "unknown option --bogus"},
      {{"a", "-o", "o", "-x"}, "unknown option -x"},
      {{"a", "-o", "o", "--fast=yes"}, "--fast takes no value"},
      {{"a"}, "-o DIR is needed"},
      {{"-o", "o"}, "needs IN [MORE ...]"},
      {{"a", "b", "c", "d", "-o", "o"}, "unexpected argument \"d\" (takes IN [MORE ...])"},
      {{"a", "", "-o", "o"}, "an empty argument where IN [MORE ...] belong"},
      {{"a", "-o", "o", "-j", "0"}, "-j takes a whole number from 1 to 8, not \"0\""},
      {{"a", "-o", "o", "-j", "9"}, "-j takes a whole number from 1 to 8, not \"9\""},
      {{"a", "-o", "o", "--jobs", "+3"}, "--jobs takes a whole number from 1 to 8, not \"+3\""},
      {{"a", "-o", "o", "--jobs", " 3"}, "--jobs takes a whole number from 1 to 8, not \" 3\""},
      {{"a", "-o", "o", "--jobs", "99999999999999999999"},
       "--jobs takes a whole number from 1 to 8, not \"99999999999999999999\""},
      {{"a", "-o", "o", "--jobs", "-1"}, "--jobs takes a whole number from 1 to 8, not \"-1\""},
      {{"a", "-o", "o", "--fast", "--slow"}, "--fast and --slow exclude each other"},
      {{"a", "-o", "o", "--tag", "x"}, "--tag needs --game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParseOutcome outcome = ParseArgs(Sample(), c.args);
    EXPECT_FALSE(outcome.help);
    EXPECT_EQ(outcome.error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(outcome.args.Operands(), c.operands);
    EXPECT_EQ(outcome.args.Value("-o"), c.output);
    EXPECT_EQ(outcome.args.Values("--tag"), c.tags);
    EXPECT_EQ(outcome.args.Number("--jobs"), c.jobs);
  }
}

TEST(ArgParser, HelpComesFirstUnlessAfterTwoDashes) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"a", "-h"}, {"--bogus", "x"}, {"-o", "o", "--help"}}) {
    const ParseOutcome outcome = ParseArgs(Sample(), args);
    // An unknown option before --help is named; --help before anything wrong wins.
    EXPECT_EQ(outcome.help, args[0] != "--bogus") << args[0];
  }
  const ParseOutcome after = ParseArgs(Sample(), {"-o", "o", "--", "--help"});
  EXPECT_FALSE(after.help);
  EXPECT_EQ(after.args.Operands(), std::vector<std::string>{"--help"});
}

TEST(ArgParser, FlagsAndFallbacks) {
  const ParseOutcome outcome = ParseArgs(Sample(), {"a", "-o", "o", "--fast"});
  ASSERT_EQ(outcome.error, "");
  EXPECT_TRUE(outcome.args.Has("--fast"));
  EXPECT_FALSE(outcome.args.Has("--slow"));
  EXPECT_EQ(outcome.args.Value("--game", "fallback"), "fallback");
  EXPECT_EQ(outcome.args.Number("--jobs", 5), 5);
}

TEST(ArgParser, TheFirstArgumentChoosesTheAction) {
  CommandSyntax syntax{.syntax = {},
                       .actions = {{"list", {.operands = "A", .minOperands = 1, .maxOperands = 1}},
                                   {"pack",
                                    {.operands = "A",
                                     .minOperands = 1,
                                     .maxOperands = 1,
                                     .options = {Flag("--fast", "quick")}}}}};
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"list", "x"}, ""},
      {{"pack", "x", "--fast"}, ""},
      {{"list", "x", "--fast"}, "unknown option --fast"},
      {{}, "no action given (list or pack)"},
      {{"x"}, "unknown action \"x\" (list or pack)"},
      {{"--fast"}, "unknown action \"--fast\" (list or pack)"},
      {{"list"}, "needs A"},
  };
  for (const auto& c : cases) {
    const ParseOutcome outcome = ParseArgs(syntax, c.args);
    EXPECT_EQ(outcome.error, c.error) << ::testing::PrintToString(c.args);
    if (c.error.empty()) {
      EXPECT_EQ(outcome.args.Action(), c.args[0]);
    }
  }
  EXPECT_EQ(UsageOfSyntax(syntax), "list A | pack A [--fast]");
  EXPECT_TRUE(ParseArgs(syntax, {"--help"}).help);
}

TEST(ArgParser, UsageAndHelpComeFromTheTable) {
  EXPECT_EQ(UsageOfSyntax(Sample()),
            "IN [MORE ...] -o DIR [--fast] [--jobs N] [--tag T ...] [--game DIR] [--slow]");
  const std::string help = HelpOfSyntax("sample", "Does things.", Sample());
  EXPECT_EQ(help.rfind("Usage: kilnworks sample IN [MORE ...] -o DIR [--fast]", 0), 0u) << help;
  EXPECT_THAT(help, HasSubstr("\nDoes things.\n"));
  EXPECT_THAT(help, HasSubstr("\n  -o, --output DIR        where (required)\n"));
  EXPECT_THAT(help, HasSubstr("\n  --jobs, -j N            threads (1 to 8)\n"));
  EXPECT_THAT(help, HasSubstr("\n  --tag T                 a tag (may be repeated)\n"));
  EXPECT_THAT(help, HasSubstr("--fast and --slow exclude each other."));
  EXPECT_THAT(help, HasSubstr("--tag needs --game."));
}

// Every listed command's table is sound: its options have distinct names, each valued option a
// value name and each Count a range, so that the parser and the help can rely on them.
TEST(ArgParser, EveryCommandTableIsSound) {
  for (const Command& command : Commands()) {
    std::vector<const ArgSyntax*> forms;
    if (command.syntax.actions.empty()) forms.push_back(&command.syntax.syntax);
    for (const ActionSyntax& action : command.syntax.actions) forms.push_back(&action.syntax);
    for (const ArgSyntax* form : forms) {
      std::vector<std::string> names;
      for (const OptionSpec& option : form->options) {
        SCOPED_TRACE(std::string(command.name) + " " + option.name);
        names.push_back(option.name);
        if (option.alias) names.push_back(option.alias);
        EXPECT_EQ(option.kind == ValueKind::None, option.valueName == nullptr);
        if (option.kind == ValueKind::Count) {
          EXPECT_LT(option.min, option.max);
        }
        EXPECT_NE(std::string(option.help), "");
      }
      std::sort(names.begin(), names.end());
      EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << command.name;
      EXPECT_LE(form->minOperands, form->maxOperands) << command.name;
    }
  }
}

}  // namespace
}  // namespace kw::cli
