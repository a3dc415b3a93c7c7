// GenerateQc: turns the model project into a QC script for studiomdl, written next to the
// reference SMD (or into the project's folder, see QcDestination), with the warnings and refusals
// shown through the Prompts port.
#pragma once

#include <string>
#include <string_view>

namespace kw {

class IniDocument;
class ModelItemLists;
class Prompts;
class SettingsStore;
struct ModelOptions;
struct ModelProject;

// Everything a model compile reads or writes, by reference. The page builds it from its
// ModelPageContext; the command line from its own objects.
struct ModelCompileContext {
  ModelProject& project;
  ModelOptions& options;
  ModelItemLists& lists;
  SettingsStore& settings;
  IniDocument& document;
  Prompts& prompts;
};

// The reference SMD with slashes, its file name's extension replaced by "qc" and the name's other
// full stops by underscores ("x.dmx.smd" -> "x_dmx.qc"); a file name without an extension gets
// ".qc" appended. Folders are never touched.
std::string QcPathFor(std::string_view referenceSmd);
// The reference SMD's file name after the last forward slash past position 0 (after turning
// backslashes into slashes).
std::string BodyFileNameFor(std::string_view referenceSmd);

// Stores the project (StoreProject), validates, and writes the QC. (The page makes its status
// window the tool output relay's target itself as it calls this.) True when the whole script was
// written; qcPath then holds its path, and prompts told where it went when it is not beside the
// reference SMD. False after a message through prompts; the QC file is then as it was (the script
// replaces it only once whole). Only a prop_physics needs a collision model.
bool GenerateQc(ModelCompileContext& context, std::string& qcPath);

// The script GenerateQc would write now, in text (its "\r\n" line ends), and the path it would
// have; nothing is written or stored. Its refusals and warnings go through prompts as a compile's
// do. True when the script is whole; false after a refusal (text then holds the blocks before it).
bool PreviewQc(ModelCompileContext& context, std::string& text, std::string& qcPath);

}  // namespace kw
