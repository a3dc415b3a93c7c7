// The VTF export: vtf2tga.exe turns a compiled texture into a TGA beside the output name, and the
// TGA is then converted into the format that the output name asks for (it stays in place).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/JobControl.h"
#include "tools/ToolCommand.h"

namespace kw {

class Prompts;
class SettingsStore;

// The input path with the text after the last "." of its file name replaced by "tga" (".tga"
// added to a name without one).
std::string DefaultOutputName(std::string_view inputPath);

struct OutputName {
  std::string base;       // up to and including the last "."
  std::string extension;  // the text after it
};

// Splits at the last "." of the file name; nothing when the file name has none.
std::optional<OutputName> SplitOutputName(std::string_view outputPath);

// Where vtf2tga writes: base + "tga" (an extension "TGA" in any letter case is kept as typed,
// since here the file system tells letter cases apart).
std::string TgaPathFor(const OutputName& name);

struct VtfExportPlan {
  ToolCommand command;     // vtf2tga with its arguments
  std::string tgaPath;     // where vtf2tga is asked to write
  std::string outputPath;  // the file the person named
};

// The name check and the tool lookup, on the caller's thread; nothing after a message
// ("VTF2TGA ERROR") when the output has no extension or vtf2tga.exe is missing.
std::optional<VtfExportPlan> PrepareVtfExport(std::string_view inputPath,
                                              std::string_view outputPath,
                                              const SettingsStore& settings, Prompts& prompts);

// The export as a job's work: vtf2tga with its output into the log, then the conversion and its
// line. Failed when the run did not end with status 0, no TGA was written (its extension is
// matched without regard to letter case) or the conversion failed; else "Exported <file>".
JobWork VtfExportWork(VtfExportPlan plan);

}  // namespace kw
