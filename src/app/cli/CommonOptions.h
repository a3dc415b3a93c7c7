// The options several sub-commands share, declared once so that they mean the same everywhere,
// and the makers the command table writes its options with. The folder and time-limit options
// stand for settings: CommandSettings lays their values over the person's settings.
#pragma once

#include <cstdint>

#include "app/cli/ArgSyntax.h"

namespace kw::cli {

inline OptionSpec Flag(const char* name, const char* help) {
  return {
      .name = name, .alias = nullptr, .kind = ValueKind::None, .valueName = nullptr, .help = help};
}

// An option with a value that may not be empty.
inline OptionSpec Valued(const char* name, const char* valueName, const char* help) {
  return {.name = name,
          .alias = nullptr,
          .kind = ValueKind::NonEmpty,
          .valueName = valueName,
          .help = help};
}

// An option with a whole number from min to max.
inline OptionSpec Counted(const char* name, const char* valueName, int64_t min, int64_t max,
                          const char* help) {
  return {.name = name,
          .alias = nullptr,
          .kind = ValueKind::Count,
          .valueName = valueName,
          .help = help,
          .min = min,
          .max = max};
}

inline OptionSpec WithAlias(OptionSpec option, const char* alias) {
  option.alias = alias;
  return option;
}

inline OptionSpec Required(OptionSpec option) {
  option.required = true;
  return option;
}

inline OptionSpec SdkOption() {
  return Valued("--sdk", "DIR", "the SDK's tools folder (else the SDKDirectory setting)");
}

inline OptionSpec GameOption(
    const char* help = "the game folder with gameinfo.txt (else the GameDirectory setting)") {
  return Valued("--game", "DIR", help);
}

inline OptionSpec MaterialsOption() {
  return Valued("--materials", "DIR", "the materials folder (else the \"Materials DIR\" setting)");
}

// Whole seconds; 0 lets a tool run as long as it will. The largest still fits in milliseconds.
inline OptionSpec TimeLimitOption() {
  return Counted("--time-limit", "SECONDS", 0, INT32_MAX / 1000,
                 "stop a tool after this long (else the ToolTimeLimit setting, else an hour; "
                 "0: no limit)");
}

// "-o DIR": the folder a command writes into, made with its parents when missing.
inline OptionSpec OutputFolderOption(const char* help) {
  return Required(WithAlias(Valued("-o", "DIR", help), "--output"));
}

// "--jobs N": the threads a command writes with.
inline OptionSpec JobsOption(int64_t max, const char* help) {
  return WithAlias(Counted("--jobs", "N", 1, max, help), "-j");
}

// The decompile's choices, shared by decompile and roundtrip.
inline OptionSpec NoWeightsOption() {
  return Flag("--no-weights", "write SMDs without bone weights, as the old ones were");
}
inline OptionSpec KeepRotationsOption() {
  return Flag("--keep-rotations", "leave the rotations of animations as stored (not fixed)");
}
inline OptionSpec ExactOption() {
  return Flag("--exact",
              "exact frames and texture coordinates, so that a compile rebuilds the same");
}

}  // namespace kw::cli
