// The VTF export: vtf2tga.exe turns a compiled texture into a TGA beside the output name, and the
// TGA is then converted into the format that the output name asks for (it stays in place).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

struct VtfExportResult {
  bool started = false;  // the output name was accepted and vtf2tga was found
  bool ran = false;      // vtf2tga ran and ended (its own errors are not judged)
  bool tgaWritten = false;
  bool converted = false;  // the TGA was converted into another format
  std::string commandLine;
  std::string text;  // what the output box shows: the tool's output, then the conversion line
};

// Called with the text so far while vtf2tga runs.
using VtfLiveText = std::function<void(const std::string& text)>;

// The export; "SDKDirectory" comes from the settings. Messages go through prompts.
VtfExportResult RunVtfExport(std::string_view inputPath, std::string_view outputPath,
                             const SettingsStore& settings, Prompts& prompts,
                             const VtfLiveText& live = {});

}  // namespace kw
